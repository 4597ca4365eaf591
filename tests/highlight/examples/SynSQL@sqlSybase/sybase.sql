-- Sybase set explicitly: the same as the instance's own dialect
select absolute, alias, arith_overflow from #t where x = @x and y = :y
