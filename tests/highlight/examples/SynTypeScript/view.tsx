export function View<T,>(props: { items: T[] }) {
  return (
    <ul className="list" data-id={props.id}>
      {props.items.map((item) => <li key={item.id}>{item.name}</li>)}
      <Footer
        label="end" />
      text with a {value} inside
    </ul>
  );
}
const same = a < b && c > d;
