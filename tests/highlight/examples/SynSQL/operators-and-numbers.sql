select 3.14, 42, 1-2, 1..9, 1e5, 0.5.6
select a+b, a-b, a*b, a/b, a%b, a&b, a|b, a^b, ~a
select a<>b, a!=b, a<=b, a>=b, a<b, a>b, a=b
select a<<=b, a<<b, a>>b, a==b, a=>b, a||b, a&&b, a++b
select a+=1, a-=1, a*=2, a/=2, a%=3, a&=4, a|=5, a^=6, a!b
select x.y, [name], {fn now()}, a?b, c;d, e:f
