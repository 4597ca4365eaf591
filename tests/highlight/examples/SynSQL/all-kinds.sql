-- Monthly totals per customer (Sybase)
/* The temporary table #totals is dropped
   at the end of the batch. */
declare @month int, @label varchar(20)
select @month = 7, @label = 'July ''23'
create table #totals (customer_id int, amount numeric(12,2))
insert into #totals
select c.customer_id, sum(o.amount * 1.07)
  from customers c, orders o
 where c.customer_id = o.customer_id
   and o.order_month = @month
   and o.status <> "cancelled"
 group by c.customer_id
having sum(o.amount) >= 1000.50
select * from #totals order by amount desc   -- biggest first
drop table #totals
go
