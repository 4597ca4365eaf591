CREATE OR REPLACE FUNCTION add_tax(price numeric) RETURNS numeric AS $$
BEGIN
  RETURN price * 1.2; -- 'not a string' here
END;
$$ LANGUAGE plpgsql;
DO $body$ BEGIN RAISE NOTICE 'in $$ quotes'; END $body$;
SELECT id::text, E'tab\there \'quoted\'', 'it''s', $1, now()::date
FROM orders WHERE total > $2 AND note ILIKE '%x%';
SELECT $q$one line$q$, jsonb_build_object('a', 1) AS j;
/* a comment */ INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING RETURNING *;
