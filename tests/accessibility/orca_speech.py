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
    if hasattr(orca, "getSettingsManager"):  # Orca 43
        manager = orca.getSettingsManager()
        manager.activate(None, {})
        prefs_dir = manager.getPrefsDir()
    else:  # Orca 48
        from orca import settings_manager
        manager = settings_manager.get_manager()
        manager.activate(None, {})
        prefs_dir = manager.get_prefs_dir()
        log_utterances_like_orca_43()
    sys.path.insert(0, prefs_dir)
    return orca.main()


def log_utterances_like_orca_43():
    """Orca 48 writes what it says only into its debug output, beside the voice:
    here it goes to the speech log as Orca 43 puts it there, one line each."""
    from orca import speech
    log = logging.getLogger("speech")
    log.setLevel(logging.INFO)

    def logged(function, text_of):
        def wrapper(*args, **kwargs):
            log.info("SPEECH OUTPUT: '%s'", text_of(*args, **kwargs))
            return function(*args, **kwargs)
        return wrapper

    speech._speak = logged(speech._speak, lambda text, *rest: text)
    speech.speak_character = logged(speech.speak_character, lambda character, *rest, **kw: character)
    speech.speak_key_event = logged(
        speech.speak_key_event,
        lambda event, *rest, **kw: f"{event.get_key_name()} {event.get_locking_state_string()}".strip())


if __name__ == "__main__":
    sys.exit(main())
