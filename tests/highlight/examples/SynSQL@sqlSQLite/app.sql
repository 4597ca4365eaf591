CREATE TABLE IF NOT EXISTS [user list] (id INTEGER PRIMARY KEY AUTOINCREMENT, `name` TEXT);
PRAGMA foreign_keys = ON;
SELECT id, name FROM "user list" WHERE id = ?1 OR name = :name OR x = @x OR y = $y OR z = ?;
INSERT OR REPLACE INTO t(a, b) VALUES (json_extract('{"a":1}', '$.a'), datetime('now'));
SELECT a::b FROM t; -- no casts here
