# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The dialog as a native Wayland client of the compositors people run: sway
# (wlroots, tiling), mutter (GNOME), KWin (KDE Plasma) and cage (a kiosk), each
# from Debian, nested in a private Xvfb display through its X11 backend. sway,
# mutter and KWin refuse to run as root, so as root the compositor and the
# program run as the unprivileged user "nobody"; KWin's binary carries a file
# capability that a container refuses, so a copy of it runs. The program logs
# its protocol traffic (WAYLAND_DEBUG), from which the tests read every buffer
# it committed. Source it after nothing else; it brings the weston harness along.
source "$(dirname "${BASH_SOURCE[0]}")/wayland_harness.sh"

WD_DESKTOP=""
WD_BINARY=""
# The size of the error box, read from the protocol log.
WD_BOX_SIZE=""

# Starts a command in the background as that user; $! is then the command's own
# id (setpriv and env replace themselves), so stopping it by id stops it. A
# function put in the background would leave $! naming a subshell instead.
wd_spawn() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@" &
    else
        "$@" &
    fi
}

wd_as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else
        "$@"
    fi
}

# Starts Xvfb, a desktop bus where the compositor needs one, and the compositor.
wd_start() {
    WD_DESKTOP=$1
    local program=$2
    e2e_start_xvfb "${WL_OUTPUT[0]}x${WL_OUTPUT[1]}"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime" HOME="$E2E_TMP/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_CONFIG_HOME"
    # The user must reach the program wherever it was built.
    WD_BINARY="$E2E_TMP/datum"
    cp "$program" "$WD_BINARY"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$XDG_RUNTIME_DIR" "$HOME" "$WD_BINARY"
        chmod 0755 "$E2E_TMP"
    fi
    case $WD_DESKTOP in
    sway) wd_start_sway ;;
    mutter) wd_start_bus && wd_start_mutter ;;
    kwin) wd_start_bus && wd_start_kwin ;;
    cage) wd_start_cage ;;
    *) fail "unknown desktop $WD_DESKTOP" ;;
    esac
    wl_pointer_aside
    e2e_poll wd_desktop_painted || fail "$WD_DESKTOP painted no desktop"
}

# The window's size, as in the weston harness: everything from its corner on
# that differs from the empty desktop (mutter's is a gradient, which mutter 48
# dithers anew on each frame: a difference of a level or two is the desktop),
# read once the compositor has painted it.
wl_window_size_is() {
    local box
    box=$(wl_screen "$E2E_TMP/desktop.png" -compose difference -composite \
        -crop "${WL_OUTPUT[0]}x${WL_OUTPUT[1]}+$WL_LEFT+$WL_TOP" +repage -threshold 1% \
        -format '%@' info:) || return 1
    [ "${box%%+*}" = "$1" ]
}

# mutter paints a gradient; KWin and cage leave it black. sway shows grey until
# its background client has painted the configured colour over all of it.
wd_desktop_painted() {
    wl_screen "$E2E_TMP/desktop.png" || return 1
    case $WD_DESKTOP in
    sway)
        [ "$(convert "$E2E_TMP/desktop.png" -unique-colors -format '%w #%[hex:u.p{0,0}]' info:)" = \
            "1 $WL_DESKTOP_COLOR" ]
        ;;
    mutter)
        # Painted, and settled: mutter 48 may still show its pointer where it
        # started on the first frames after the move aside.
        [ "$(convert "$E2E_TMP/desktop.png" -format '%[fx:mean > 0.01]' info:)" = 1 ] || return 1
        if [ -e "$E2E_TMP/desktop-before.png" ] &&
            [ "$(convert "$E2E_TMP/desktop-before.png" "$E2E_TMP/desktop.png" -compose difference \
                -composite -threshold 1% -format '%[fx:maxima == 0]' info:)" = 1 ]; then
            return 0
        fi
        cp "$E2E_TMP/desktop.png" "$E2E_TMP/desktop-before.png"
        return 1
        ;;
    esac
}

wd_start_bus() {
    e2e_require dbus-daemon dbus-send
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    wd_spawn dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
        >"$E2E_TMP/bus.log" 2>&1
    E2E_OTHER_PIDS+=($!)
    e2e_poll test -S "$XDG_RUNTIME_DIR/bus" || fail "the desktop bus did not start"
}

wd_start_sway() {
    e2e_require sway swaymsg
    WL_SOCKET="wayland-datum"
    cat >"$E2E_TMP/sway.conf" <<CONF
xwayland disable
output * background $WL_DESKTOP_COLOR solid_color
default_border normal
default_floating_border normal
CONF
    WAYLAND_DISPLAY="" WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
        wd_spawn sway --config "$E2E_TMP/sway.conf" >"$E2E_TMP/sway.log" 2>&1
    E2E_OTHER_PIDS+=($!)
    e2e_poll wd_sway_ready || fail "sway did not start"
}

wd_sway_ready() {
    local socket
    for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
        [ -S "$socket" ] && WL_SOCKET=$(basename "$socket")
    done
    for socket in "$XDG_RUNTIME_DIR"/sway-ipc.*.sock; do
        [ -S "$socket" ] && export SWAYSOCK=$socket
    done
    [ -n "${SWAYSOCK:-}" ] && [ -S "$XDG_RUNTIME_DIR/$WL_SOCKET" ]
}

wd_start_mutter() {
    e2e_require mutter
    WL_SOCKET="wayland-datum"
    # Mutter's own key bindings, plus one for full screen (GNOME has none by default).
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'KEYS'
[org/gnome/desktop/wm/keybindings]
toggle-fullscreen=['<Super>f']
toggle-maximized=['<Alt>F10']
begin-resize=['<Alt>F8']
close=['<Alt>F4']
KEYS
    [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$XDG_CONFIG_HOME"
    GSETTINGS_BACKEND=keyfile MUTTER_DEBUG_DUMMY_MODE_SPECS="${WL_OUTPUT[0]}x${WL_OUTPUT[1]}" \
        wd_spawn mutter --nested --wayland --no-x11 --wayland-display="$WL_SOCKET" \
        >"$E2E_TMP/mutter.log" 2>&1
    E2E_OTHER_PIDS+=($!)
    e2e_poll test -S "$XDG_RUNTIME_DIR/$WL_SOCKET" || fail "mutter did not start"
}

wd_start_kwin() {
    e2e_require kwin_wayland
    WL_SOCKET="wayland-datum"
    cp "$(command -v kwin_wayland)" "$E2E_TMP/kwin_wayland"
    wd_spawn "$E2E_TMP/kwin_wayland" --socket "$WL_SOCKET" --width "${WL_OUTPUT[0]}" \
        --height "${WL_OUTPUT[1]}" --no-lockscreen --no-global-shortcuts --no-kactivities \
        >"$E2E_TMP/kwin.log" 2>&1
    E2E_OTHER_PIDS+=($!)
    e2e_poll test -S "$XDG_RUNTIME_DIR/$WL_SOCKET" || fail "KWin did not start"
}

# cage shows one application at the size of its output. Its own child is a
# placeholder that only waits (and is stopped by its id); the program joins
# as a second client, so that its exit status is the test's to read.
wd_start_cage() {
    e2e_require cage
    WL_SOCKET=""
    WAYLAND_DISPLAY="" WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
        wd_spawn cage -- sh -c "echo \$\$ >'$XDG_RUNTIME_DIR/placeholder.pid'; exec sleep 600" \
        >"$E2E_TMP/cage.log" 2>&1
    E2E_OTHER_PIDS+=($!)
    e2e_poll wd_cage_ready || fail "cage did not start"
    E2E_OTHER_PIDS+=("$(cat "$XDG_RUNTIME_DIR/placeholder.pid")")
}

wd_cage_ready() {
    local socket
    for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
        [ -S "$socket" ] && WL_SOCKET=$(basename "$socket")
    done
    [ -n "$WL_SOCKET" ] && [ -s "$XDG_RUNTIME_DIR/placeholder.pid" ]
}

# Starts the program on the compositor, logging its protocol traffic, and waits
# for the window at its own size with its bar active.
wd_launch() {
    wd_spawn env -u DISPLAY WAYLAND_DISPLAY="$WL_SOCKET" XDG_SESSION_TYPE=wayland \
        WAYLAND_DEBUG=client LC_ALL="$E2E_LOCALE" "$WD_BINARY" >"$E2E_TMP/datum.log" 2>&1
    E2E_DATUM_PID=$!
    e2e_poll wl_locate || fail "the dialog's active title bar never appeared at its own size"
}

# The protocol log names an object name@id (libwayland 1.21) or name#id (1.23).

# Every buffer the program committed, as WIDTHxHEIGHT lines.
wd_buffers() {
    sed -n 's/.*create_buffer(new id wl_buffer[@#][0-9]*, [0-9]*, \([0-9]*\), \([0-9]*\),.*/\1x\2/p' \
        "$E2E_TMP/datum.log"
}

# Whether every window of the program has its largest size in effect: the last
# set_max_size its surface committed is not 0x0 (no limit), with which a
# compositor would let the window be maximised. WD_UNLIMITED names those that do not.
wd_max_size_in_effect() {
    WD_UNLIMITED=$(python3 - "$E2E_TMP/datum.log" <<'PY'
import re, sys
surface_of, toplevel_of, pending, committed = {}, {}, {}, {}
for line in open(sys.argv[1], errors="replace"):
    if m := re.search(r"-> xdg_wm_base[@#]\d+\.get_xdg_surface\(new id xdg_surface[@#](\d+), wl_surface[@#](\d+)\)", line):
        surface_of[m[1]] = m[2]
    elif m := re.search(r"-> xdg_surface[@#](\d+)\.get_toplevel\(new id xdg_toplevel[@#](\d+)\)", line):
        toplevel_of[surface_of[m[1]]] = m[2]
    elif m := re.search(r"-> xdg_toplevel[@#](\d+)\.set_max_size\((\d+), (\d+)\)", line):
        pending[m[1]] = (m[2], m[3])
    elif m := re.search(r"-> wl_surface[@#](\d+)\.commit\(\)", line):
        toplevel = toplevel_of.get(m[1])
        if toplevel in pending:
            committed[toplevel] = pending[toplevel]
    elif m := re.search(r"-> xdg_toplevel[@#](\d+)\.destroy\(\)", line):
        committed.pop(m[1], None)
        pending.pop(m[1], None)
        toplevel_of = {s: t for s, t in toplevel_of.items() if t != m[1]}
print(" ".join("xdg_toplevel@" + t for t, size in committed.items() if size == ("0", "0")))
PY
)
    [ -z "$WD_UNLIMITED" ]
}

wd_expect_max_size_in_effect() {
    e2e_poll wd_max_size_in_effect ||
        fail "the compositor has no largest size in effect for $WD_UNLIMITED"
}

# KWin's own account of the program's windows: one line a window, with whether
# KWin holds it full screen and whether it has maximised it (KWin tells that
# only as it changes; wd_kwin_watch reports each change).
wd_kwin_account() {
    local tag="datum-account-$RANDOM$RANDOM"
    wd_kwin_script "workspace.clientList().filter(function (c) { return c.pid == $E2E_DATUM_PID; }).forEach(function (c) { print('$tag full=' + c.fullScreen + ' size=' + c.frameGeometry.width + 'x' + c.frameGeometry.height); });"
    e2e_poll grep -q "$tag" "$E2E_TMP/kwin.log" || fail "KWin's script printed nothing"
    grep "$tag" "$E2E_TMP/kwin.log" | sed "s/.*$tag //"
}

wd_kwin_watch() {
    wd_kwin_script "workspace.clientList().filter(function (c) { return c.pid == $E2E_DATUM_PID; }).forEach(function (c) { c.clientMaximizedStateChanged.connect(function (w, h, v) { print('datum-maximized ' + h + ' ' + v); }); });"
}

# Neither full screen nor maximised in the compositor's own account, where it
# keeps one (KWin's windows, sway's tree), and in what the program acknowledged.
wd_not_imposed() {
    wl_configures_committed || return 1
    case $WD_DESKTOP in
    kwin)
        ! wd_kwin_account | grep -q 'full=true' || return 1
        ! grep 'datum-maximized' "$E2E_TMP/kwin.log" | tail -n1 | grep -q true
        ;;
    sway)
        wd_swaymsg -t get_tree -r | python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
views = [n for n in nodes(json.load(sys.stdin)) if n.get("pid") == int(sys.argv[1])]
sys.exit(0 if views and all(n.get("fullscreen_mode", 0) == 0 for n in views) else 1)' "$E2E_DATUM_PID"
        ;;
    esac
}

wd_expect_not_imposed() {
    e2e_poll wd_not_imposed ||
        fail "after $1 the window is still full screen or maximised for $WD_DESKTOP (unacknowledged: ${WL_UNCOMMITTED:-none}; KWin: $([ "$WD_DESKTOP" != kwin ] || wd_kwin_account | tr '\n' ' '))"
}

# No frame larger than the dialog was ever committed.
wd_expect_no_larger_buffer() {
    local size larger=""
    while read -r size; do
        if [ "${size%x*}" -gt "${WL_SIZE%x*}" ] || [ "${size#*x}" -gt "${WL_SIZE#*x}" ]; then
            larger=$size
        fi
    done < <(wd_buffers)
    [ -z "$larger" ] || fail "the program committed a frame of $larger (all: $(wd_buffers | sort | uniq -c | tr -s "\n " " ")), larger than the dialog"
    [ -n "$(wd_buffers)" ] || fail "the protocol log shows no frame at all"
}

# The Qt release the program runs on, as 6.N: the name of the Qt core library
# it loads.
wd_qt_release() {
    local core
    core=$(ldd "$WD_BINARY" | sed -n 's/.*libQt6Core\.so\.6 => \([^ ]*\).*/\1/p')
    [ -n "$core" ] || fail "the program loads no Qt 6 core library: $(ldd "$WD_BINARY")"
    readlink -f "$core" | sed -n 's/.*libQt6Core\.so\.\(6\.[0-9]*\)\..*/\1/p'
}

# How the error box was declared a modal dialog of the dialog, read from the
# protocol log: "xdg" (xdg_dialog_v1.set_modal, Qt's own), "gtk"
# (gtk_surface1.set_modal, the program's) or "none"; and what it should have
# been: Qt 6.8 declares it itself where the compositor offers
# xdg_wm_dialog_v1, and the program through GTK's shell protocol only where Qt
# does not. WD_MODAL_FAULT says what differs.
wd_modal_declared() {
    WD_MODAL_FAULT=$(python3 - "$E2E_TMP/datum.log" "$(wd_qt_release)" <<'PY'
import re, sys
log, release = sys.argv[1], tuple(int(part) for part in sys.argv[2].split("."))
offered, toplevels, surfaces, target, declared = set(), [], [], {}, []
for line in open(log, errors="replace"):
    if m := re.search(r"wl_registry[@#]\d+\.global\(\d+, \"(\w+)\", \d+\)", line):
        offered.add(m[1])
    elif m := re.search(r"-> xdg_wm_base[@#]\d+\.get_xdg_surface\(new id xdg_surface[@#]\d+, wl_surface[@#](\d+)\)", line):
        surfaces.append(m[1])
    elif m := re.search(r"-> xdg_surface[@#]\d+\.get_toplevel\(new id xdg_toplevel[@#](\d+)\)", line):
        toplevels.append(m[1])
    elif m := re.search(r"-> xdg_wm_dialog_v1[@#]\d+\.get_xdg_dialog\(new id xdg_dialog_v1[@#](\d+), xdg_toplevel[@#](\d+)\)", line):
        target["xdg", m[1]] = m[2]
    elif m := re.search(r"-> gtk_shell1[@#]\d+\.get_gtk_surface\(new id gtk_surface1[@#](\d+), wl_surface[@#](\d+)\)", line):
        target["gtk", m[1]] = m[2]
    elif m := re.search(r"-> (xdg_dialog_v1|gtk_surface1)[@#](\d+)\.set_modal\(\)", line):
        kind = "xdg" if m[1] == "xdg_dialog_v1" else "gtk"
        declared.append((kind, target.get((kind, m[2]))))
if release >= (6, 8) and "xdg_wm_dialog_v1" in offered:
    expected = ["xdg"]
elif "gtk_shell1" in offered:
    expected = ["gtk"]
else:
    expected = []
kinds = [kind for kind, _ in declared]
# The dialog is the first window; a modal declaration is for the box alone.
dialog = {"xdg": toplevels[:1], "gtk": surfaces[:1]}
if kinds != expected:
    print(f"on Qt {sys.argv[2]}, with {sorted(offered & {'gtk_shell1', 'xdg_wm_dialog_v1'})} offered, "
          f"the modal declarations are {kinds or 'none'}, not {expected or 'none'}")
elif any(target is None or target in dialog[kind] for kind, target in declared):
    print(f"a modal declaration is not for the error box: {declared}")
PY
) || WD_MODAL_FAULT="the protocol log could not be read"
    [ -z "$WD_MODAL_FAULT" ]
}

# The error box's size: the window geometry of the second surface the program declared.
wd_read_box_size() {
    WD_BOX_SIZE=$(sed -n 's/.*xdg_surface[@#]\([0-9]*\)\.set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\)).*/\2x\3/p' \
        "$E2E_TMP/datum.log" | grep -v "^$WL_SIZE\$" | tail -n1)
    [ -n "$WD_BOX_SIZE" ]
}

# The error box's bar, the only active caption while it is up: its left and
# top. A selection in the dialog shows the same colour, but in no run of
# 101 pixels: eroding by that keeps the bar alone, 50 pixels shorter each side.
wd_box_corner() {
    local box
    box=$(wl_screen -fill black +opaque "$WL_CAPTION_COLOR" -fill white -opaque "$WL_CAPTION_COLOR" \
        -morphology Erode Rectangle:101x1 -format '%@' info:) || return 1
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    [ $((BASH_REMATCH[1] + 100)) -eq "${WD_BOX_SIZE%x*}" ] || return 1
    echo $((BASH_REMATCH[3] - 50)) "${BASH_REMATCH[4]}"
}

# sway: a command for the program's window.
wd_swaymsg() {
    timeout "$E2E_PATIENCE" swaymsg -s "$SWAYSOCK" "$@"
}

# KWin: runs a script in KWin's scripting engine; what it prints lands in KWin's log.
wd_kwin_script() {
    local script="$E2E_TMP/script-$RANDOM.js" id
    printf '%s\n' "$1" >"$script"
    [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$script"
    id=$(wd_as_user dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$script" "string:datum-$RANDOM" |
        sed -n 's/.*int32 \([0-9-]*\).*/\1/p')
    { [ -n "$id" ] && [ "$id" -ge 0 ]; } || fail "KWin did not load the script $1"
    # KWin 5.27 keeps a loaded script at /ID, KWin 6 at /Scripting/ScriptID.
    local path
    for path in "/Scripting/Script$id" "/$id"; do
        if wd_as_user dbus-send --session --print-reply --dest=org.kde.KWin "$path" \
            org.kde.kwin.Script.run >/dev/null 2>&1; then
            return 0
        fi
    done
    fail "KWin did not run the script $1"
}
