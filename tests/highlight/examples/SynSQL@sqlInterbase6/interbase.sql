/* Interbase 6: types, functions and reserved words */
CREATE TABLE employee (
  emp_no    SMALLINT NOT NULL,
  hired     TIMESTAMP DEFAULT 'NOW',
  salary    NUMERIC(10,2),
  notes     BLOB SUB_TYPE TEXT
);
SET TRANSACTION READ COMMITED;   -- spelled as the dialect spells it
SELECT GEN_ID(emp_gen, 1), UPPER(last_name), COUNT(*) FROM employee WHERE dept = :dept;
SELECT AVG(salary) INTO @avg_salary FROM employee WHERE price > $10;
