package org.example.shop;

import java.util.List;

/**
 * A basket of items with a running total.
 */
public final class Basket {
  private static final long LIMIT = 0x7FFFL; // the largest count
  private double total = 1.5e3;

  /* Adds an item
     and returns the new total. */
  @Override
  public double add(String name, char tag) {
    if (name == null || tag == '#') throw new IllegalArgumentException("bad item: \"" + name + "\"");
    total += .25 * count$ >>> 2;
    double fläche = total × 2; // × slipped in from a word processor
    return total;
  }
}
