#!/usr/bin/env python3
"""The answer each benchmark workload must print, by Quillmark's own arithmetic.

usage: expected.py KIND N R L      KIND is w1 .. w6 (or the file stem, w1_loop ...)
       expected.py --self-test     checks the arithmetic against exact rationals

Quillmark's numbers are 32-bit floats, every operation's result is stored back to
float32, and a variable's value re-enters an expression as text with at most 7
significant digits. So the answers are not the exact integers once the sums pass
seven digits: W1 at N = 300,000 prints 4.499815E+10, not 45000150000. This script
replays each workload under those rules (up to half a minute at tier B sizes):

  S = S + I          f32(r7(S) + r7(I))
  S = S + A + B      f32(f32(r7(S) + r7(A)) + r7(B))
  R = I % 3          a = f32(r7(I)); a - 3 * trunc(a / 3), each step in float32
  A(I) = I           f32(r7(I))
  SAY S              the text of f32(r7(S)), as Quillmark writes a number
  loop counter       start, f32(value + step), ... while value <= end

where r7(v) is v rounded to 7 significant decimal digits (halves to even, on v's
exact value) and read back as the nearest float32.

Every value these workloads make is a whole number, so the answers are computed
with Python integers and exact integer rounding (WholeNumbers). The self-test
replays the workloads at smaller sizes a second way, through doubles and the
7-digit text as the interpreter itself goes (ViaText), and checks both ways
against exact rational arithmetic.
"""
import bisect
import math
import random
import struct
import sys
from decimal import Decimal, ROUND_HALF_EVEN, localcontext
from fractions import Fraction

F32_WHOLE_LIMIT = 1 << 24  # every whole number up to 2^24 is a float32
_F32 = struct.Struct("<f")
_POW10 = [10**k for k in range(40)]


def f32_of_double(x):
    """The double x rounded to the nearest float32, halves to even. (The C cast
    behind struct does this. A sum, product or quotient of two float32 values,
    rounded to double first, still rounds correctly: 53 >= 2 * 24 + 2 bits.)"""
    return _F32.unpack(_F32.pack(x))[0]


class WholeNumbers:
    """Float32 arithmetic on whole numbers held as Python ints, rounded exactly."""

    @staticmethod
    def f32(n):
        m = abs(n)
        bits = m.bit_length()
        if bits <= 24:
            return n
        shift = bits - 24
        q = m >> shift
        rest = m & ((1 << shift) - 1)
        half = 1 << (shift - 1)
        if rest > half or (rest == half and q & 1):
            q += 1
        return (q << shift) if n > 0 else -(q << shift)

    @staticmethod
    def r7(n):
        m = abs(n)
        if m < 10_000_000:
            return n  # seven digits or fewer already
        p = _POW10[bisect.bisect_right(_POW10, m) - 7]
        q, rest = divmod(m, p)
        if 2 * rest > p or (2 * rest == p and q & 1):
            q += 1
        x = WholeNumbers.f32(q * p)
        return x if n > 0 else -x

    @staticmethod
    def remainder(a, b):
        # a and b are float32 values, so a / b in double then float32 is the
        # correctly rounded float32 quotient.
        f32 = WholeNumbers.f32
        return f32(a - f32(b * math.trunc(f32_of_double(a / b))))


class ViaText:
    """The same arithmetic the way the interpreter goes: doubles held to float32,
    and every value that re-enters an expression written as 7-digit text."""

    @staticmethod
    def f32(x):
        return f32_of_double(x)

    @staticmethod
    def r7(v):
        return f32_of_decimal("%.6e" % v)

    @staticmethod
    def remainder(a, b):
        return f32_of_double(a - f32_of_double(b * math.trunc(f32_of_double(a / b))))


def f32_of_decimal(text):
    """The float32 nearest to the decimal number `text` (exactly, halves to even)."""
    x = float(text)
    f = f32_of_double(x)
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
    return range(start, end + 1)


# One function per workload, line by line as in bench/workloads/*.qm.

def w1(m, n, r, l):
    f32, r7 = m.f32, m.r7
    s = 0
    for i in counter(1, n):
        s = f32(r7(s) + r7(i))                 # S = S + I
    return s


def w2(m, n, r, l):
    f32, r7, remainder = m.f32, m.r7, m.remainder
    c = 0
    for i in counter(1, n):
        rem = remainder(f32(r7(i)), 3)         # R = I % 3
        if r7(rem) == 0:                       # IF R = 0
            c = f32(r7(c) + 1)                 # C = C + 1
    return c


def w3(m, n, r, l):
    f32, r7 = m.f32, m.r7
    t = 0
    for _ in counter(1, r):
        length = len(counter(1, l))            # A$ = A$ + "X", L times
        ret = f32(length)                      # STRING LENGTH A$ sets RETURN
        t = f32(r7(t) + r7(ret))               # T = T + RETURN
    return t


def w4(m, n, r, l):
    f32, r7 = m.f32, m.r7
    s = 0
    for i in counter(1, n):
        a, b = f32(r7(i)), 2                   # PRETEND TO ADD(I, 2) binds A, B
        s = f32(f32(r7(s) + r7(a)) + r7(b))    # S = S + A + B
    return s


def w5(m, n, r, l):
    f32, r7 = m.f32, m.r7
    # The fill loop stores the same values in every round: A(I) = f32(r7(I)).
    a = [0] + [f32(r7(i)) for i in counter(1, 1000)]
    parts = [r7(a[i]) for i in counter(1, 1000)]
    t = 0
    for _ in counter(1, r):
        for p in parts:
            t = f32(r7(t) + p)                 # T = T + A(I)
    return t


WORKLOADS = {"w1": w1, "w2": w2, "w3": w3, "w4": w4, "w5": w5}


def expected(kind, n, r, l, model=WholeNumbers):
    if kind == "w6":
        return "hello"
    value = WORKLOADS[kind](model, n, r, l)
    # SAY S evaluates the expression S: the value re-enters through its text.
    return number_text(model.r7(value))


# --- self-test ------------------------------------------------------------------

def exact_f32(q):
    """The float32 nearest to the rational q, halves to even, by integer arithmetic."""
    if q == 0:
        return 0.0
    sign = -1 if q < 0 else 1
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while True:  # scale so that the whole part has exactly 24 bits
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
    if kind < 0.4:  # whole numbers of the sizes the workloads reach
        return exact_f32(Fraction(rng.randrange(1, 1 << rng.randrange(1, 60))))
    if kind < 0.6:  # 8-digit decimals ending in 5: ties of the 7-digit rounding
        return exact_f32(Fraction(rng.randrange(10**7, 10**8) // 10 * 10 + 5)
                         * Fraction(10) ** rng.randrange(-8, 9))
    return exact_f32(Fraction(math.ldexp(rng.random(), rng.randrange(-60, 60)))) * rng.choice((1, -1))


def self_test():
    rng = random.Random(7)
    bad = []
    for _ in range(30_000):
        v = random_f32(rng)
        want = exact_r7(v)
        if ViaText.r7(v) != want:
            bad.append(f"ViaText.r7({v!r}) = {ViaText.r7(v)!r}, exact {want!r}")
        if v == int(v) and WholeNumbers.r7(int(v)) != want:
            bad.append(f"WholeNumbers.r7({v!r}) = {WholeNumbers.r7(int(v))!r}, exact {want!r}")
        n = rng.randrange(-(1 << 60), 1 << 60)
        if WholeNumbers.f32(n) != exact_f32(Fraction(n)):
            bad.append(f"WholeNumbers.f32({n}) wrong")
        a, b = random_f32(rng), random_f32(rng)
        if f32_of_double(a + b) != exact_f32(Fraction(a) + Fraction(b)):
            bad.append(f"f32({a!r} + {b!r}) wrong")
        if b != 0 and f32_of_double(a / b) != exact_f32(Fraction(a) / Fraction(b)):
            bad.append(f"f32({a!r} / {b!r}) wrong")
    # Decimals whose nearest double is a float32 midpoint: the double-rounding trap.
    for text in ("1.000000059604644775390625000001", "1.0000000596046447753906249999",
                 "1.5e-05", "7.006492e-06", "16777217", "16777219"):
        if f32_of_decimal(text) != exact_f32(Fraction(text)):
            bad.append(f"f32_of_decimal({text}) wrong")
    for value, text in ((45000150000, "4.500015E+10"), (1e7, "1E+07"), (1234567, "1234567"),
                        (0.5, ".5"), (-0.25, "-.25"), (0, "0"), (12345678, "1.234568E+07"),
                        (1e-8, "1E-08"), (0.001, ".001"), (100000, "100000"), (-3, "-3")):
        got = number_text(ViaText.r7(f32_of_double(value)))
        if got != text:
            bad.append(f"number_text({value}) = {got}, want {text}")
    # Both ways through every workload, at sizes whose sums pass 7 digits (and
    # whose counters pass 10^7 for W2).
    for kind, n, r, l in (("w1", 60_000, 0, 0), ("w2", 20_000, 0, 0), ("w3", 0, 30_000, 400),
                          ("w4", 40_000, 0, 0), ("w5", 0, 40, 0)):
        fast, slow = expected(kind, n, r, l), expected(kind, n, r, l, ViaText)
        if fast != slow:
            bad.append(f"{kind} {n} {r} {l}: {fast} with whole numbers, {slow} via text")
    for i in range(10_000_000, 10_000_600):  # W2's counter where r7 rounds it
        a = ViaText.f32(ViaText.r7(i))
        if ViaText.remainder(a, 3) != WholeNumbers.remainder(WholeNumbers.f32(WholeNumbers.r7(i)), 3):
            bad.append(f"remainder of {i} differs")
    for line in bad[:20]:
        print(line)
    print("self-test: " + ("ok" if not bad else f"{len(bad)} failures"))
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
