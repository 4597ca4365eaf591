select 'plain', 'it''s', '', ''''
select 'a string that goes
on over two lines' as note
select 'and one
that runs on

over an empty line'
select "double ""quoted"" text", "unclosed
select "C:\\" as path, "say \"hi\"" as greeting, 'C:\' as single
select 'not closed at the end\
' as next_line_closes
