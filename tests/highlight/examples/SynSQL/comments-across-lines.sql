/* header comment
 * spanning several lines, with 'quotes' and "double quotes"
 * and -- dashes that mean nothing here
 */ select 1
/**/ select 2 /* closed */ + 3
select a /* opened here
end */ , b from t
/*/ this does not close
still inside */
-- a line comment /* does not open a block
select 4
