#!/usr/bin/env node
// Every token kind of the TypeScript highlighter.
import { readFile } from "node:fs/promises";

export interface Point<T extends number = number> {
  readonly x: T;
  y?: Array<T>;
}

type Shape = Point | null;
enum Colour { Red = 0x_ff, Green = 0b1010, Blue = 1_000n }
declare namespace Geometry { const origin: Point; }

@sealed
class Canvas implements Drawable {
  #count = 0;
  static async draw(shape: Shape): Promise<void> {
    const scale = 2 ** 3 / 4;
    const name = shape?.x ?? 'none';
    const re = /[a-z/]+\/x/gi.test(name);
    const text = `scale ${scale} of ${`inner ${name}`} shapes`;
    let value = (await readFile("a.txt")) as unknown satisfies object;
    return void this.#count++;
  }
}
@
