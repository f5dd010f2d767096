"""The addresses a headless walk over every screen starts the program with.

The menu's feedback, rating and telling-friends items are offered with
addresses to go to: the tour's own, which no server answers; a page the
program would open in a browser goes nowhere.

    addresses = nowhere_addresses.use()   # kept while the program runs
"""
import os
import plistlib
import tempfile

SERVERS = {"SupportMailAddress": "support@example.invalid", "StorePageURL": "https://store.example.invalid/zorvex",
           "ProductWebPageURL": "https://zorvex.example.invalid"}


def use():
    """Points this process, and every program it starts, at SERVERS
    (ZORVEX_SERVER_CONFIG) and at a browser that opens nothing (BROWSER).
    Returns the folder that holds the addresses: they last as long as it."""
    folder = tempfile.TemporaryDirectory()
    os.environ["ZORVEX_SERVER_CONFIG"] = os.path.join(folder.name, "server.plist")
    with open(os.environ["ZORVEX_SERVER_CONFIG"], "wb") as f:
        plistlib.dump(SERVERS, f)
    os.environ["BROWSER"] = "true"
    return folder
