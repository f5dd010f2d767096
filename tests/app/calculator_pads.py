"""The calculator pages' pads as the key-sequence model sees them: every key
a pad shows (by the label the dump gives it, on its face, its second face
and its trigonometry face), the key of the model each stands for, and how a
case writes it (typed as the window delivers a character, or the pad's key
tapped), so that the generator draws every key the pad has and nothing it
lacks.

The labels come from the page itself: the app test writes each pad's labels
to a folder (KeySequenceDriver::writePadLabels, one file a page and input
mode, "basic-RPN.txt"), and `pads_from(folder)` reads them. Without a folder
(the restart check, which starts the program for each case and reads no
pad) FALLBACK stands in: the labels the pads showed when it was written.
A label that is neither a key of the model nor in LEFT_OUT stops the
generator: a new key is drawn, or left out with its reason, never passed
over.
"""
import os

# The input modes whose pads the model draws key by key (expression input
# types its line from a grammar of its own).
MODES = ("STD", "RPN")
PAGES = ("basic", "scientific")

# Labels that are no key of the calculation: the menu and the switches
# between the pad's faces, which the driver takes on its own to reach a key
# on another face.
LEFT_OUT = {
    "☰": "the menu, no key of the calculation",
    "2nd": "the switch to the second face, taken by the driver to reach a key there",
    "TRIG": "the switch to the trigonometry face, taken by the driver to reach a key there",
    "ARITH": "the switch back from the trigonometry face, taken by the driver",
    "fx": "opens the list of the engine's functions, whose rows the engine's own function checks take",
    "STK": "opens the list of stack words (Depth, Over, Pick, Keep, Last, Roll, Swap, Drop); "
           "ROLL, SWAP and DROP have keys of their own, which the model draws",
}

# A pad label and the key of the model it stands for, where they differ.
LABEL_KEYS = {"−": "-", "×": "*", "÷": "/", "xʸ": "^"}
# Keys of the model a case may also type, and the character typed.
TYPED = {"-": "-", "*": "*", "/": "/", "^": "^", "+": "+", "(": "(", ")": ")", "%": "%", ".": ".",
         "x!": "!", "=": "=", "ENTER": "=", "e": "e", "E": "E"}
TYPED.update({d: d for d in "0123456789"})

# The keys of the model, whatever pad shows them.
MODEL_KEYS = set("0123456789") | {
    ".", "(−)", "+", "-", "*", "/", "^", "=", "ENTER", "(", ")", "AC", "DEL", "MC", "MR", "M+", "M−",
    "x²", "1/x", "√", "10ˣ", "%", "π", "const", "Rand", "mod", "x!", "log", "ln", "eˣ", "|x|", "nCr",
    "nPr", "gcd", "lcm", "ʸ√x", "∆%", "ran#", "SWAP", "DROP", "ROLL",
    "sin", "cos", "tan", "csc", "sec", "sinh", "cosh", "tanh",
    "sin⁻¹", "cos⁻¹", "tan⁻¹", "csc⁻¹", "sec⁻¹", "sinh⁻¹", "cosh⁻¹", "tanh⁻¹",
}

# What the pads showed when this was written, as the driver reads them:
# the face, then what the second face adds, the trigonometry face and its
# second face, for a run without the page's own labels.
_DIGIT_ROWS = ["7", "8", "9", "÷", "AC", "4", "5", "6", "×", "DEL", "1", "2", "3", "−"]
_SCIENTIFIC_ROWS = ["MC", "7", "8", "9", "÷", "AC", "M+", "4", "5", "6", "×", "DEL", "M−", "1", "2", "3", "−"]
_SCIENTIFIC_TOP = ["☰", "TRIG", "2nd", "1/x", "x!", "%", "log", "10ˣ", "xʸ", "x²", "Rand", "|x|", "const"]
# The scientific pad's keys off its face: on the second face, on the
# trigonometry face and on that face's second face.
SECOND_FACE = ["∆%", "ln", "eˣ", "ʸ√x", "√", "ran#", "nPr", "lcm"]
TRIG_FACE = ["sinh", "cosh", "tanh", "sin", "cos", "tan", "csc", "sec", "π"]
TRIG_SECOND_FACE = ["sinh⁻¹", "cosh⁻¹", "tanh⁻¹", "sin⁻¹", "cos⁻¹", "tan⁻¹", "csc⁻¹", "sec⁻¹"]
_TRIG = ["ARITH"] + TRIG_FACE + TRIG_SECOND_FACE
FALLBACK = {
    ("basic", "STD"): ["☰", "MC", "M+", "M−", "MR", "x²", "1/x", "%", "(", ")"] + _DIGIT_ROWS + ["=", "0", ".", "(−)",
                                                                                            "+"],
    ("basic", "RPN"): ["☰", "MC", "M+", "M−", "MR", "x²", "√", "%", "SWAP", "DROP"] + _DIGIT_ROWS + [
        "ENTER", "0", ".", "(−)", "+"],
    ("scientific", "STD"): _SCIENTIFIC_TOP + ["mod", "nCr", "gcd", "(", ")"] + _SCIENTIFIC_ROWS + [
        "=", "MR", "0", ".", "(−)", "+"] + SECOND_FACE + _TRIG,
    ("scientific", "RPN"): _SCIENTIFIC_TOP + ["fx", "STK", "ROLL", "SWAP", "DROP"] + _SCIENTIFIC_ROWS + [
        "ENTER", "MR", "0", ".", "(−)", "+"] + SECOND_FACE[:6] + _TRIG,
}


def press_steps(page, label):
    """Script lines that tap the pad's key with this label on the page, the
    face that holds it brought up first and put back after."""
    # (The second face goes back to the first by itself after one of its keys.)
    if page == "scientific" and label in SECOND_FACE:
        return ["press 2nd", "press " + label]
    if page == "scientific" and label in TRIG_FACE:
        return ["press TRIG", "press " + label, "press ARITH"]
    if page == "scientific" and label in TRIG_SECOND_FACE:
        return ["press TRIG", "press 2nd", "press " + label, "press ARITH"]
    return ["press " + label]


def label_file(folder, page, mode):
    return os.path.join(folder, "%s-%s.txt" % (page, mode))


def pads_from(folder):
    """{(page, mode): [label, ...]} as the pages showed them, or FALLBACK."""
    if not folder:
        return dict(FALLBACK)
    pads = {}
    for page in PAGES:
        for mode in MODES:
            path = label_file(folder, page, mode)
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    pads[(page, mode)] = [x.strip() for x in f if x.strip()]
    return pads


def key_of(label):
    return LABEL_KEYS.get(label, label)


def unknown_labels(pads):
    """Labels of the pads that are neither keys of the model nor left out."""
    return sorted({(page, mode, label) for (page, mode), labels in pads.items() for label in labels
                   if label not in LEFT_OUT and key_of(label) not in MODEL_KEYS})


def modelled(labels):
    """The labels of a pad the model draws, each once, in the pad's order."""
    out = []
    for label in labels:
        if label not in LEFT_OUT and key_of(label) in MODEL_KEYS and label not in out:
            out.append(label)
    return out


# Words a case gives a meaning of their own (ENTER is the Return key).
RESERVED = {"ENTER", "BACK", "BACKSPACE"}


def tapped(label):
    """A case's word for the pad's key with this label: a label that could be
    typed (one ASCII character) or that is a word of its own goes in
    brackets, "[+]", "[ENTER]"; blanks as "_"."""
    if (len(label) == 1 and ord(label) < 0x80) or label in RESERVED:
        return "[" + label + "]"
    return label.replace(" ", "_")


def word_label(word):
    """The pad label a case's word taps, or None for a typed character."""
    if word.startswith("[") and word.endswith("]") and len(word) > 2:
        return word[1:-1]
    if (len(word) == 1 and ord(word) < 0x80) or word in RESERVED:
        return None  # typed, or the Return key (ENTER)
    return word.replace("_", " ")


def render(rng, key, mode, labels, want_tapped=False):
    """How a case writes the model's key on this pad: typed or tapped, or
    for "=" and ENTER also the Return key (the word ENTER)."""
    pad = {key_of(label): label for label in labels}
    if key in ("=", "ENTER"):
        # Each page's "=" key: the pad's (= or ENTER), a typed "=", Return.
        label = "=" if "=" in labels else "ENTER" if "ENTER" in labels else None
        ways = ["ENTER", "="] + ([tapped(label)] if label else [])
        return tapped(label) if want_tapped and label else rng.choice(ways)
    if key in pad and (want_tapped or key not in TYPED or rng.random() < 0.15):
        return tapped(pad[key])
    if key in TYPED:
        return TYPED[key]
    if key in pad:
        return tapped(pad[key])
    raise ValueError("no way to give %r on a pad of %s" % (key, sorted(labels)))


def word_key(word, mode):
    """The model's key for a case's word on a page in this input mode."""
    label = word_label(word)
    if label is None:
        key = {"!": "x!"}.get(word, word)
    else:
        key = key_of(label)  # the word ENTER (Return) too
    if key in ("=", "ENTER"):
        return "ENTER" if mode == "RPN" else "="
    return key
