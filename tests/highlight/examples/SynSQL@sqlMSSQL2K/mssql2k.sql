-- SQL Server 2000: sql_variant, bigint and the fn_ functions
DECLARE @v sql_variant, @big bigint
SET @big = 9223372036854775807
SELECT @@VERSION, @@SPID, SERVERPROPERTY('Edition'), COLLATIONPROPERTY('Latin1_General_CI_AS', 'CodePage')
SELECT * FROM ::fn_helpcollations() WHERE name LIKE 'Latin1%'
IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION
SELECT [order id], "quoted id" FROM #orders WHERE total = $10
