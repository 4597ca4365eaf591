/* Ingres: ':' and '@' both start variables */
CREATE TABLE parts (
  part_no  INTEGER4 NOT NULL,
  weight   FLOAT8,
  label    VARCHAR(20) WITH NULL,
  made     DATE
);
SELECT part_no, CONCAT(label, 'x'), _DATE(made) FROM parts WHERE part_no = :part AND weight > @min;
SELECT INTEGER3 FROM t;  -- digits match any digit, so this is a type
SELECT dbmsinfo('_version') \g
