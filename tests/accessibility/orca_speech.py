#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs the installed Orca with what it would speak written to a file, one
utterance a line, and no speech server.

Orca's own launcher refuses to start beside another Orca of the same user, and
with --replace kills every process named orca; this starts Orca's main loop
directly, under this script's own process name, so neither happens.

Usage: orca_speech.py SPEECH_LOG
"""
import logging
import sys


def main():
    handler = logging.FileHandler(sys.argv[1], encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    # Orca logs each utterance on this log before it hands it to a server.
    logging.getLogger("speech").addHandler(handler)

    from orca import orca, settings, speech
    # On a busy machine Orca's start can take longer than the ten seconds
    # after which it gives itself up for hung.
    settings.timeoutTime = 60
    # No speech server: the client library would start a speech-dispatcher.
    speech.init = lambda: None
    manager = orca.getSettingsManager()
    manager.activate(None, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
