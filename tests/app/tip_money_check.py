#!/usr/bin/python3
"""Random bills on the tip page, and the check of what the page shows for
them against Python's decimal arithmetic, every amount rounded half up to
the cent.

  tip_money_check.py generate SEED COUNT
      prints COUNT cases, one a line: "BILL PERCENT PEOPLE TAX", TAX being
      "off" or the rate in percent ("7.25"). Bills have up to eight whole
      digits and two decimals (the pad's limit: 99,999,999.99 is thirteen
      characters), percents 0 to 50 (the wheel's), people 1 to 30 (two
      cases in three shared); the tax setting changes every few cases, as a
      user changes it. About a third of the cases are made to land on an
      exact half cent in the tip, the tax, the total or a share of the tip
      or of the total, in turn, every other one with a bill of eight whole
      digits (where an amount's binary value has lost the cents' half).

  tip_money_check.py check
      reads lines "case<TAB>total<TAB>tip<TAB>tip each<TAB>total each<TAB>tax"
      (the labels as the page shows them, USA marks; tax "-" when off),
      prints one line per disagreement, the count of each branch ("branch
      half cent in the tip 9", "EMPTY" after a branch with no case) and
      "checked N disagreed D"; exits 1 when any disagreed.

What is right: tip = bill * percent / 100, tax = bill * rate / 100, total =
bill + tip (+ tax), each share the amount / people, all exact in decimal,
each rounded half up (ROUND_HALF_UP) to the cent on its own.
"""
import random
import sys
from decimal import Decimal, ROUND_HALF_UP, localcontext

import checker_report

CENT = Decimal("0.01")
BRANCHES = ("tax off", "tax on", "one person", "several people", "half cent in the tip", "half cent in the tax",
            "half cent in the total", "half cent in a share", "half cent in a tip share", "rounded up",
            "rounded down", "bill of millions", "bill of eight whole digits", "bill below one")


def amounts(bill, percent, people, tax):
    with localcontext() as ctx:
        ctx.prec = 60
        b = Decimal(bill)
        tip = b * percent / 100
        taxed = b * Decimal(tax) / 100 if tax != "off" else Decimal(0)
        total = b + tip + taxed
        return {"total": total, "tip": tip, "tip each": tip / people, "total each": total / people, "tax": taxed}


def cents(value):
    return value.quantize(CENT, rounding=ROUND_HALF_UP)


def shown(value):
    return "{:,.2f}".format(cents(value))


def generate(seed, count):
    rng = random.Random(seed)
    made = []
    tax = "off"
    for n in range(count):
        if n % 5 == 0:
            tax = rng.choice(["off", "off", "%d" % rng.randint(1, 25), "%d.%02d" % (rng.randint(0, 20), rng.randint(0, 99))])
            tax = tax.rstrip("0").rstrip(".") if "." in tax else tax
            if tax in ("", "0"):
                tax = "off"
        percent = rng.randint(0, 50)
        people = rng.choice([1, rng.randint(2, 30), rng.randint(2, 30)])
        size = rng.choice([0, 2, 4, 6, 7, 8])
        whole = rng.randint(0, 10 ** size - 1) if size else 0
        bill = "%d.%02d" % (whole, rng.randint(0, 99))
        if n % 3 == 0:
            # An exact half cent in one amount, each in turn: the bill's
            # whole and cents tried until that amount ends in 5 in the
            # third place; every other such bill of eight whole digits.
            target = ("tip", "tax", "total", "total each", "tip each")[(n // 3) % 5]
            if (n // 3) % 2 == 0:
                size = 8
            if tax == "off" and target == "tax":
                target = "tip"
            if target in ("total each", "tip each") and people == 1:
                people = 2
            for _ in range(2000):
                trial = "%d.%02d" % (rng.randint(0, 10 ** size - 1) if size else 0, rng.randint(0, 99))
                if half_cent(amounts(trial, percent, people, tax)[target]):
                    bill = trial
                    break
        if Decimal(bill) == 0:
            bill = "0.05"
        bill = bill.rstrip("0").rstrip(".") if "." in bill else bill
        made.append("%s %d %d %s" % (bill, percent, people, tax))
    return made


def half_cent(value):
    scaled = value * 1000
    return scaled == scaled.to_integral_value() and scaled % 10 == 5


def check(lines):
    counts = {name: 0 for name in BRANCHES}
    checked = disagreed = 0
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        given, *texts = line.split("\t")
        bill, percent, people, tax = given.split()
        a = amounts(bill, int(percent), int(people), tax)
        names = ("total", "tip", "tip each", "total each", "tax")
        problems = []
        for name, text in zip(names, texts):
            if name == "tax" and tax == "off":
                continue
            if text != shown(a[name]):
                problems.append("%s shows %s, right %s (exact %s)" % (name, text, shown(a[name]), a[name]))
        found = {"tax off" if tax == "off" else "tax on", "one person" if people == "1" else "several people"}
        if half_cent(a["tip"]):
            found.add("half cent in the tip")
        if tax != "off" and half_cent(a["tax"]):
            found.add("half cent in the tax")
        if half_cent(a["total"]):
            found.add("half cent in the total")
        if people != "1" and (half_cent(a["tip each"]) or half_cent(a["total each"])):
            found.add("half cent in a share")
        if people != "1" and half_cent(a["tip each"]):
            found.add("half cent in a tip share")
        if any(cents(v) > v for v in a.values()):
            found.add("rounded up")
        if any(cents(v) < v for v in a.values()):
            found.add("rounded down")
        if Decimal(bill) >= 1000000:
            found.add("bill of millions")
        if Decimal(bill) >= 10000000:
            found.add("bill of eight whole digits")
        if Decimal(bill) < 1:
            found.add("bill below one")
        for name in found:
            counts[name] += 1
        checked += 1
        if problems:
            disagreed += 1
            print("%s: %s" % (given, "; ".join(problems)))
    return checker_report.close(counts, BRANCHES, checked, disagreed)


def main():
    return checker_report.command_line(generate, check, __doc__)


if __name__ == "__main__":
    sys.exit(main())
