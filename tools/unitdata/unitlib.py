"""Shared helpers of the unit table generators: exact arithmetic and the
number texts written into the tables."""
from decimal import Decimal, getcontext
from fractions import Fraction as F

getcontext().prec = 60


def is_finite_decimal(q):
    """True when the fraction has a terminating decimal expansion."""
    d = q.denominator
    for p in (2, 5):
        while d % p == 0:
            d //= p
    return d == 1


def exact_text(q):
    """The exact decimal text of a terminating fraction."""
    q = F(q)
    text = format(Decimal(q.numerator) / Decimal(q.denominator), 'f')
    if '.' in text:
        text = text.rstrip('0').rstrip('.')
    if text in ('-0', ''):
        text = '0'
    # Long runs of zeros read better with an exponent (1e-9, 1e24).
    digits = text.lstrip('-').replace('.', '').strip('0')
    if '000000' in text and len(digits) < 18:
        sign = '-' if q < 0 else ''
        mant, exp = format(Decimal(abs(q.numerator)) / Decimal(q.denominator), 'e').split('e')
        mant = mant.rstrip('0').rstrip('.') if '.' in mant else mant
        text = '%s%se%d' % (sign, mant, int(exp))
    return text


def number_text(q, digits=17):
    """Exact where the value terminates, else rounded to `digits` significant
    digits. Returns (text, exact)."""
    q = F(q)
    if is_finite_decimal(q):
        return exact_text(q), True
    value = Decimal(q.numerator) / Decimal(q.denominator)
    text = format(value, '.' + str(digits) + 'g')
    # %g on Decimal keeps full precision; normalise the exponent form.
    if 'e' in text or 'E' in text:
        mant, exp = text.lower().split('e')
        text = '%se%d' % (mant, int(exp))
    return text, False
