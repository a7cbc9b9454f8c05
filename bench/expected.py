#!/usr/bin/env python3
"""The answer each benchmark workload must print, by Quillmark's own arithmetic.

usage: expected.py KIND N R L      KIND is w1 .. w6 (or the file stem, w1_loop ...)
       expected.py --self-test     checks the rounding helpers against exact arithmetic

Quillmark's numbers are 32-bit floats, every operation's result is stored back to
float32, and a variable's value re-enters an expression as text with at most 7
significant digits. So the answers are not the exact integers once the sums pass
seven digits: W1 at N = 300,000 prints 4.500015E+10, not 45000150000. This script
replays each workload under those rules (it takes some seconds at tier B sizes):

  S = S + I          f32(r7(S) + r7(I))
  S = S + A + B      f32(f32(r7(S) + r7(A)) + r7(B))
  R = I % 3          r = f32(r7(I)); r - 3 * trunc(r / 3), each step in float32
  A(I) = I           f32(r7(I))
  SAY S              the text of f32(r7(S)), as Quillmark writes a number
  loop counter       start, f32(value + step), ... while value <= end

where r7(v) is v rounded to 7 significant decimal digits (halves to even, on v's
exact value) and read back as the nearest float32.
"""
import math
import random
import struct
import sys
from decimal import Decimal, ROUND_HALF_EVEN, localcontext
from fractions import Fraction

_F32 = struct.Struct("<f")
F32_WHOLE_LIMIT = 16777216  # 2^24: every whole number up to it is a float32


def f32(x):
    """x (a double) rounded to the nearest float32, halves to even."""
    if -F32_WHOLE_LIMIT <= x <= F32_WHOLE_LIMIT and x == int(x):
        return x
    # The C conversion behind struct rounds to nearest even. Sums, products and
    # quotients of two float32 values rounded once to double and then to float32
    # equal the correctly rounded float32 result (53 >= 2 * 24 + 2 bits).
    return _F32.unpack(_F32.pack(x))[0]


def f32_of_decimal(text):
    """The float32 nearest to the decimal number `text` (exactly, halves to even)."""
    x = float(text)
    f = f32(x)
    # Rounding to double first can only go wrong when the double lands exactly on
    # the midpoint of two float32 values; then decide with the exact decimal.
    if x != f and x != 0:
        mantissa, _ = math.frexp(x)
        scaled = mantissa * (1 << 25)
        if scaled == int(scaled) and int(scaled) % 2 == 1:
            other = 2 * x - f
            exact = Fraction(text) - Fraction(x)
            if exact != 0 and (exact > 0) == (other > x):
                return other
    return f


def r7(v):
    """v as it re-enters an expression: 7 significant digits, read back as float32."""
    if -10_000_000 < v < 10_000_000 and v == int(v):
        return v  # seven digits or fewer already
    return f32_of_decimal("%.6e" % v)


def number_text(v):
    """A float32 as Quillmark prints it: at most 7 significant digits, no trailing
    zeros, no zero before the point, exponent form when fixed notation would need
    more than 7 digits (4.500015E+10, 1E+07, 1234567, .5)."""
    if v == 0:
        return "0"
    sign = "-" if v < 0 else ""
    mantissa, exponent = ("%.6e" % abs(v)).split("e")
    digits = mantissa.replace(".", "").rstrip("0") or "0"
    e = int(exponent)
    fixed_digits = max(e + 1, len(digits)) if e >= 0 else (-e - 1) + len(digits)
    if fixed_digits <= 7:
        if e >= 0:
            whole = digits[: e + 1].ljust(e + 1, "0")
            frac = digits[e + 1:]
            return sign + whole + ("." + frac if frac else "")
        return sign + "." + "0" * (-e - 1) + digits
    text = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return f"{sign}{text}E{'-' if e < 0 else '+'}{abs(e):02d}"


def counter(start, end):
    """The values a loop counter takes with step 1: whole numbers stay exact below
    2^24; at 2^24 adding 1 no longer changes a float32, so such a loop never ends."""
    if end >= F32_WHOLE_LIMIT:
        raise SystemExit(f"expected.py: a loop to {end} never ends "
                         f"(the counter stops at {F32_WHOLE_LIMIT})")
    return range(start, int(math.floor(end)) + 1)


def remainder(a, b):
    """a % b: the remainder with the sign of a, a - b * trunc(a / b), in float32."""
    return f32(a - f32(b * math.trunc(f32(a / b))))


def w1(n, r, l):
    s = 0
    for i in counter(1, n):
        s = f32(r7(s) + r7(i))
    return s


def w2(n, r, l):
    c = 0
    for i in counter(1, n):
        rem = remainder(f32(r7(i)), 3)
        if r7(rem) == 0:
            c = f32(r7(c) + 1)
    return c


def w3(n, r, l):
    t = 0
    for _ in counter(1, r):
        length = len(counter(1, l))  # one "X" appended per pass
        ret = f32(length)            # STRING LENGTH A$ sets RETURN
        t = f32(r7(t) + r7(ret))
    return t


def w4(n, r, l):
    s = 0
    for i in counter(1, n):
        a = f32(r7(i))  # PRETEND TO ADD(I, 2) binds A = I, B = 2
        b = 2
        s = f32(f32(r7(s) + r7(a)) + r7(b))
    return s


def w5(n, r, l):
    # The fill loop stores the same values in every round: A(I) = f32(r7(I)).
    a = [0] + [f32(r7(i)) for i in counter(1, 1000)]
    parts = [r7(a[i]) for i in counter(1, 1000)]
    t = 0
    for _ in counter(1, r):
        for p in parts:
            t = f32(r7(t) + p)
    return t


WORKLOADS = {"w1": w1, "w2": w2, "w3": w3, "w4": w4, "w5": w5}


def expected(kind, n, r, l):
    if kind == "w6":
        return "hello"
    value = WORKLOADS[kind](n, r, l)
    # SAY S evaluates the expression S: the value re-enters through its text.
    return number_text(f32(r7(value)))


# --- self-test: the fast helpers against exact rational arithmetic -------------

def exact_f32(q):
    """The float32 nearest to the rational q, halves to even, by integer arithmetic."""
    if q == 0:
        return 0.0
    sign = -1 if q < 0 else 1
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    # Scale so that the integer part has exactly 24 bits.
    while True:
        scaled = q / Fraction(2) ** (e - 23)
        if scaled >= 1 << 24:
            e += 1
        elif scaled < 1 << 23:
            e -= 1
        else:
            break
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * float(Fraction(whole) * Fraction(2) ** (e - 23))


def exact_r7(v):
    with localcontext() as ctx:
        ctx.prec = 7
        ctx.rounding = ROUND_HALF_EVEN
        d = +Decimal(v)  # unary plus rounds the exact value to 7 digits
    return exact_f32(Fraction(d))


def random_f32(rng):
    kind = rng.random()
    if kind < 0.3:  # whole numbers around the sizes the workloads reach
        return f32(float(rng.randrange(1, 1 << rng.randrange(1, 50))))
    if kind < 0.5:  # decimal halves: ties of the 7-digit rounding
        return f32(float(Fraction(rng.randrange(10**6, 10**7) * 10 + 5, 10) * Fraction(10) ** rng.randrange(-8, 9)))
    return f32(math.ldexp(rng.random(), rng.randrange(-60, 60)) * rng.choice((1, -1)))


def self_test():
    rng = random.Random(7)
    bad = 0
    for _ in range(50_000):
        v = random_f32(rng)
        if r7(v) != exact_r7(v):
            print(f"r7({v!r}) = {r7(v)!r}, exact {exact_r7(v)!r}")
            bad += 1
        a, b = random_f32(rng), random_f32(rng)
        if f32(a + b) != exact_f32(Fraction(a) + Fraction(b)):
            print(f"f32({a!r} + {b!r}) wrong")
            bad += 1
        if b != 0 and f32(a / b) != exact_f32(Fraction(a) / Fraction(b)):
            print(f"f32({a!r} / {b!r}) wrong")
            bad += 1
    # Decimals whose nearest double is a float32 midpoint: the double rounding trap.
    for text in ("1.000000059604644775390625000001", "1.0000000596046447753906249999",
                 "3.4028235e+38", "1.5e-05", "7.006492e-06"):
        if f32_of_decimal(text) != exact_f32(Fraction(text)):
            print(f"f32_of_decimal({text}) wrong")
            bad += 1
    for value, text in ((45000150000, "4.500015E+10"), (1e7, "1E+07"), (1234567, "1234567"),
                        (0.5, ".5"), (-0.25, "-.25"), (0, "0"), (12345678, "1.234568E+07"),
                        (1e-8, "1E-08"), (0.001, ".001"), (100000, "100000"), (-3, "-3")):
        got = number_text(f32(r7(f32(value))))
        if got != text:
            print(f"number_text({value}) = {got}, want {text}")
            bad += 1
    print("self-test: " + ("ok" if bad == 0 else f"{bad} failures"))
    return 1 if bad else 0


def main(argv):
    if argv == ["--self-test"]:
        return self_test()
    if len(argv) != 4:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    kind = argv[0].split("_")[0].lower()
    if kind not in WORKLOADS and kind != "w6":
        print(f"expected.py: unknown workload {argv[0]}", file=sys.stderr)
        return 2
    n, r, l = (int(a) for a in argv[1:])
    print(expected(kind, n, r, l))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
