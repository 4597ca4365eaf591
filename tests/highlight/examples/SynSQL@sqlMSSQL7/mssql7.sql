-- SQL Server 7: @@ names are functions, @names are variables
DECLARE @count INT, @name NVARCHAR(50)
SELECT @count = COUNT(*) FROM sysobjects WHERE type = 'U'
IF @@ERROR <> 0 OR @@ROWCOUNT = 0
  PRINT 'nothing found: ' + CONVERT(VARCHAR(10), @@nothing)
SELECT name, DATALENGTH(name) FROM #work WHERE id = @@IDENTITY
EXEC sp_who @loginame = "sa"
