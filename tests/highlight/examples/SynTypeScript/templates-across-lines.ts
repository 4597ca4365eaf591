const page = `
  <h1>${title}</h1>
  ${items.map((i) => `<li>${
    i.name
  }</li>`).join("")}
  end`;
const obj = { a: `${ { b: 1 }.b }` };
