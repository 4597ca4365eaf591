REM Oracle: SQL*Plus, PL/SQL and the packages
SET SERVEROUTPUT ON
DECLARE
  v_name  VARCHAR2(30);
  v_count NUMBER := 0;
BEGIN
  SELECT ename INTO v_name FROM emp WHERE empno = :empno;
  DBMS_OUTPUT.PUT_LINE('Found ' || v_name || ' at ' || TO_CHAR(SYSDATE));
  IF v_count > 0 THEN NULL; ELSIF v_count < 0 THEN RAISE VALUE_ERROR; END IF;
EXCEPTION
  WHEN NO_DATA_FOUND THEN v_count := -1;
  WHEN OTHERS THEN RAISE;
END;
/
SPOOL report.lst
SELECT sys$obj#, "Mixed Case" FROM user_objects@remote_db;  -- @ is a symbol
rem the rest of this line is a comment 'even quotes
PROMPT Done \o/
