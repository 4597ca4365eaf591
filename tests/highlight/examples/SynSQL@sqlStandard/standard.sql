-- Standard: "active" is a keyword here, "absolute" is not
create trigger set_active for accounts active before update as
begin
  new.absolute = 1;
  post_event 'account changed';
end
select @@ERROR, @name, :host_var from accounts where id = ?
select "quoted \"name\"", 'back\slash' from t#1 where cost > $5
