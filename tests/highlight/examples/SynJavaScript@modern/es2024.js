#!/usr/bin/env node
import { readFile as read } from "node:fs/promises";
export * from './util.js';
const sizes = [1_000_000, 0xFF_FF, 0o755, 0b1010, 9007199254740993n, .5e-3];
let ratio = total / count / 2;       // division, twice
const word = /^[a-z/]+\/?$/giu.test(input) ? 'yes' : "no";
const page = `<h1>${title}</h1>
  <p>${items.map((i) => `<li>${i.name ?? '?'}</li>`).join("")}</p>
  done`;
class Counter {
  #count = 0;
  static get zero() { return new Counter(); }
  get value() { return this.#count; }
  set value(v) { this.#count = v ?? 0; }
  @logged inc() { this.#count **= 2; return new.target; }
}
async function* lines(source) {
  for await (const chunk of source) yield chunk;
}
const get = cache.get(key), of = 3, as = 4;
user?.address?.street; total ||= 1; flag &&= x !== y;
console.log(import.meta.url, globalThis, JSON.stringify({ a: 1 }));
/* a comment
   over lines */ let after = 1 \ 2;
