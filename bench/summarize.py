#!/usr/bin/env python3
"""The tables of bench/run.sh, from the hyperfine JSON files it wrote.

usage: summarize.py RESULTS_DIR    (reads plan.tsv, skipped.tsv and the JSON files)
       summarize.py --instructions RESULTS_DIR    (reads instructions.tsv)

  median        hyperfine's median wall time of the whole process, start and exit included
  net time      median of the workload - median of W6 (start-up) for the same interpreter
  ns/iteration  net time / iterations; one iteration is one loop pass (W1, W2), one
                append (W3), one call (W4), one inner-loop pass (W5: 2,000 per round)
  instructions per iteration
                (callgrind's count at the bigger size - count at the smaller size)
                / (iterations at the bigger size - iterations at the smaller size)
"""
import json
import os
import sys

INTERPRETERS = ["quillmark", "bwbasic", "yabasic", "brandy", "python3"]
TITLE = {"w1": "W1 numeric loop", "w2": "W2 loop + IF (I % 3)", "w3": "W3 string append",
         "w4": "W4 2-parameter HOW TO call", "w5": "W5 array fill + sum", "w6": "W6 start-up"}
# A net time below this is mostly start-up noise, not a per-iteration figure.
NOISY_NET_S = 0.25


def iterations(kind, n, r, l):
    return {"w1": n, "w2": n, "w3": r * l, "w4": n, "w5": r * 2000, "w6": 1}[kind]


def size(kind, n, r, l):
    if kind in ("w1", "w2", "w4"):
        return f"N={n:,}"
    if kind == "w3":
        return f"R={r:,} x L={l:,}"
    if kind == "w5":
        return f"R={r:,} (x 2,000)"
    return "-"


def fmt_time(sec):
    return f"{sec:.3f} s" if sec >= 1 else f"{sec * 1000:.1f} ms"


def fmt_ns(ns):
    if ns >= 1000:
        return f"{ns / 1000:.2f} µs"
    return f"{ns:.0f} ns" if ns >= 100 else f"{ns:.1f} ns"


def table(header, rows):
    out = ["| " + " | ".join(header) + " |", "|" + "|".join(["---"] * len(header)) + "|"]
    return "\n".join(out + ["| " + " | ".join(row) + " |" for row in rows])


def instruction_table(res):
    rows, failed = [], False
    with open(os.path.join(res, "instructions.tsv")) as f:
        for line in f:
            id_, kind, n1, r1, l1, i1, n2, r2, l2, i2, target, why = line.rstrip("\n").split("\t")
            label = id_.split("-")[-1] + " " + TITLE[kind].split(" ", 1)[1]
            goal = "-" if target == "-" else f"≤ {int(target):,}"
            if kind == "w6":
                sizes = "one line"
            else:
                n1, r1, l1, n2, r2, l2 = map(int, (n1, r1, l1, n2, r2, l2))
                sizes = f"{size(kind, n1, r1, l1)} and {size(kind, n2, r2, l2)}"
            if why:
                failed = True
                rows.append([label, sizes, "failed: " + why.replace("|", "/"), "-", goal, "-"])
                continue
            if kind == "w6":
                counts, figure = f"{int(i1):,}", int(i1)
                shown = f"{figure:,} (whole process)"
            else:
                counts = f"{int(i1):,} and {int(i2):,}"
                figure = (int(i2) - int(i1)) / (iterations(kind, n2, r2, l2) - iterations(kind, n1, r1, l1))
                shown = f"{figure:,.1f}"
            met = "-" if target == "-" else ("yes" if figure <= int(target) else "no")
            rows.append([label, sizes, counts, shown, goal, met])
    print("### Instructions per iteration (callgrind; the difference of two sizes)\n")
    print(table(["workload", "sizes", "instructions", "per iteration", "target", "met"], rows))
    if failed:
        print("\nfailed: that workload's answer was wrong or its run failed; no figure.")
    machine = os.path.join(res, "instructions-machine.txt")
    if os.path.exists(machine):
        with open(machine) as f:
            print("\n```\n" + f.read().strip() + "\n```")


def main():
    if sys.argv[1] == "--instructions":
        instruction_table(sys.argv[2])
        return
    res = sys.argv[1]
    plan = []
    with open(os.path.join(res, "plan.tsv")) as f:
        for line in f:
            id_, tier, kind, n, r, l, path = line.rstrip("\n").split("\t")
            with open(path) as j:
                data = {x["command"]: x for x in json.load(j)["results"]}
            plan.append(dict(id=id_, tier=tier, kind=kind, n=int(n), r=int(r), l=int(l), data=data))
    skipped = {}
    skipped_path = os.path.join(res, "skipped.tsv")
    if os.path.exists(skipped_path):
        with open(skipped_path) as f:
            for line in f:
                id_, tier, kind, n, r, l, who, why = line.rstrip("\n").split("\t", 7)
                skipped[(id_, who)] = why
                if not any(p["id"] == id_ for p in plan):
                    plan.append(dict(id=id_, tier=tier, kind=kind, n=int(n), r=int(r), l=int(l), data={}))

    startup = {}
    for p in plan:
        if p["kind"] == "w6":
            startup = {who: x["median"] for who, x in p["data"].items()}
    who_ran = [w for w in INTERPRETERS
               if any(w in p["data"] for p in plan) or any(k[1] == w for k in skipped)]
    if not who_ran:
        print("nothing was timed")
        return

    order = {"S": 0, "A": 1, "B": 2}
    plan.sort(key=lambda p: (order.get(p["tier"], 9), p["id"]))
    medians, per_iter = [], []
    noisy = False
    for p in plan:
        k, n, r, l = p["kind"], p["n"], p["r"], p["l"]
        label = p["id"] + " " + TITLE[k] + (" (long text)" if k == "w3" and l > 5000 else "")
        m_row, i_row = [label, size(k, n, r, l)], [label, size(k, n, r, l)]
        for who in who_ran:
            x = p["data"].get(who)
            if x is None:
                why = skipped.get((p["id"], who))
                cell = "skipped: " + why.replace("|", "/") if why else "-"
                m_row.append(cell)
                i_row.append("skipped" if why else "-")
                continue
            m_row.append(f"{fmt_time(x['median'])} ± {fmt_time(x['stddev'])}")
            if k == "w6":
                i_row.append("(subtracted)")
            elif who not in startup:
                i_row.append("n/a (no W6)")
            else:
                net = x["median"] - startup[who]
                if net <= 0:
                    i_row.append("< start-up †")
                    noisy = True
                else:
                    mark = " †" if net < NOISY_NET_S else ""
                    noisy = noisy or bool(mark)
                    i_row.append(fmt_ns(net / iterations(k, n, r, l) * 1e9) + mark)
        medians.append(m_row)
        per_iter.append(i_row)

    print("### Median wall time ± σ (hyperfine; process start and exit included)\n")
    print(table(["workload", "size"] + who_ran, medians))
    print("\n### ns per iteration, net of start-up ((median - W6 median) / iterations)\n")
    print(table(["workload", "size"] + who_ran, per_iter))
    if noisy:
        print(f"\n† net time under {NOISY_NET_S} s: mostly start-up noise, not a figure to rely on"
              " (use the tier B sizes).")
    machine = os.path.join(res, "machine.txt")
    if os.path.exists(machine):
        with open(machine) as f:
            print("\n```\n" + f.read().strip() + "\n```")


if __name__ == "__main__":
    main()
