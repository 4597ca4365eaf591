module com.example.shapes {
    requires transitive java.base;
    exports com.example.shapes to com.example.app;
    opens com.example.internal;
    uses com.example.Spi; provides com.example.Spi with com.example.Impl;
}
/** A shape, and nothing else. */
public sealed interface Shape permits Circle, Square, Other {}
public record Circle(double r) implements Shape {}
public non-sealed class Other implements Shape {}
@FunctionalInterface @java.lang.Deprecated(since = "21")
@interface Marker {}
final class Demo {
    /* plain */ static final long BIG = 1_000_000L, MASK = 0xFF_FFL, BITS = 0b1010_1010;
    static double d = 3.14e-2 + .5f + 1.0d + 0x1.8p3;
    String describe(Object o) {
        var text = """
            Hello, "world"!
            \"""escaped\""" still inside
            """;
        return switch (o) {
            case Circle c when c.r() > 10 -> "big circle";
            case Square s -> { yield "square"; }
            default -> text + 'x' + '\'';
        };
    }
    Runnable r = Demo::new; int[] a = {1, 2}; void f(String... args) {}
}
