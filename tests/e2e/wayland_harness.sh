# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The end-to-end scene under Wayland: Debian's weston, nested in a private Xvfb
# display through its x11 backend (the headless backend gives no keyboard
# focus), and the real datum binary as a native Wayland client of it. xdotool
# drives weston's X window, and weston passes the input on to the dialog.
# Source it after nothing else; it brings the shared harness along.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# The compositor's output; the dialog's window stands somewhere on it.
WL_OUTPUT=(1024 768)
# The title bar the dialog draws itself: its colour while the window is active
# (the classic active caption) and its height.
WL_CAPTION_COLOR="#0A246A"
WL_CAPTION=18
WL_SIZE="412x334"
# The desktop behind the window, one plain colour.
WL_DESKTOP_COLOR="#002244"
# The window's top-left corner on the output, found by wl_locate.
WL_LEFT=""
WL_TOP=""

# Starts Xvfb and weston on it, with a runtime directory and socket of this
# test's own, so that tests can run side by side.
wl_start_compositor() {
    e2e_require weston
    e2e_start_xvfb "${WL_OUTPUT[0]}x${WL_OUTPUT[1]}"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    WL_SOCKET="datum-e2e-$$"
    # No panel (the window's place would depend on it), no animations (the
    # pictures are read as soon as they change), no screen lock, and no
    # on-screen keyboard over the dialog when a text field takes the focus.
    cat >"$E2E_TMP/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff002244
background-image=
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[input-method]
path=
INI
    weston --backend=x11-backend.so --use-pixman --width="${WL_OUTPUT[0]}" --height="${WL_OUTPUT[1]}" \
        --socket="$WL_SOCKET" --config="$E2E_TMP/weston.ini" --idle-time=0 \
        >"$E2E_TMP/weston.log" 2>&1 &
    E2E_OTHER_PIDS+=($!)
    e2e_poll test -S "$XDG_RUNTIME_DIR/$WL_SOCKET" || fail "weston did not start"
    wl_pointer_aside
}

# Key presses reach the X window under the pointer, and weston's covers the
# screen. In the corner, the pointer covers at most the window's own corner.
wl_pointer_aside() {
    e2e_xdotool mousemove 0 0
}

# Starts the program as a Wayland client, chosen the way a Wayland session
# chooses it, logging its protocol traffic, and waits until its window is
# shown and active. Further arguments run before the program, as `taskset -c 0`
# (it execs the program, whose id is then the one kept).
wl_launch() {
    local binary=$1
    [ -x "$binary" ] || fail "no program at $binary"
    env -u DISPLAY WAYLAND_DISPLAY="$WL_SOCKET" XDG_SESSION_TYPE=wayland LC_ALL="$E2E_LOCALE" \
        WAYLAND_DEBUG=client "${@:2}" "$binary" >"$E2E_TMP/datum.log" 2>&1 &
    E2E_DATUM_PID=$!
    e2e_poll wl_locate || fail "the dialog's active title bar never appeared"
}

# Whether every configure the program last received was acknowledged and the
# acknowledgement committed: a compositor takes a state (full screen,
# maximised) as the window's only once the window has committed it, and keeps
# the one it configured last otherwise. WL_UNCOMMITTED names the surfaces left so.
wl_configures_committed() {
    WL_UNCOMMITTED=$(python3 - "$E2E_TMP/datum.log" <<'PY'
import re, sys
surface_of, last, acked, committed = {}, {}, {}, {}
for line in open(sys.argv[1], errors="replace"):
    if m := re.search(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", line):
        surface_of[m[1]] = m[2]
    elif m := re.search(r"(?<!-> )xdg_surface@(\d+)\.configure\((\d+)\)", line):
        last[m[1]] = m[2]
    elif m := re.search(r"-> xdg_surface@(\d+)\.ack_configure\((\d+)\)", line):
        acked[m[1]] = m[2]
        committed[m[1]] = False
    elif m := re.search(r"-> wl_surface@(\d+)\.commit\(\)", line):
        for xdg, surface in surface_of.items():
            if surface == m[1] and xdg in acked:
                committed[xdg] = True
    elif m := re.search(r"-> xdg_surface@(\d+)\.destroy\(\)", line):
        for table in (surface_of, last, acked, committed):
            table.pop(m[1], None)
print(" ".join("xdg_surface@%s" % xdg for xdg, serial in last.items()
               if acked.get(xdg) != serial or not committed.get(xdg)))
PY
)
    [ -z "$WL_UNCOMMITTED" ]
}

# The whole output, read through ImageMagick: further arguments say what to make of it.
wl_screen() {
    timeout 5 import -silent -window root -depth 8 miff:- </dev/null | convert miff:- "$@"
}

# Finds the window by its title bar: the caption colour's bounding box starts at
# the window's top-left corner (the highlight of a selection inside the dialog
# has the same colour, but lies below and within the bar's width). Runs shorter
# than 9 pixels are dropped: mutter 48 dithers its gradient, which puts the
# caption colour on single pixels of the desktop. True once the window shows
# at its own size.
wl_locate() {
    local box
    box=$(wl_screen -fill black +opaque "$WL_CAPTION_COLOR" -fill white -opaque "$WL_CAPTION_COLOR" \
        -morphology Open Rectangle:9x1 -format '%@' info:) || return 1
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    WL_LEFT=${BASH_REMATCH[3]}
    WL_TOP=${BASH_REMATCH[4]}
    [ "${BASH_REMATCH[1]}" -eq 412 ] && wl_window_size_is "$WL_SIZE"
}

# The window's size: everything from its corner on that is not the desktop.
wl_window_size_is() {
    local box
    box=$(wl_screen -crop "${WL_OUTPUT[0]}x${WL_OUTPUT[1]}+$WL_LEFT+$WL_TOP" +repage \
        -fill black -opaque "$WL_DESKTOP_COLOR" -fill white +opaque black -format '%@' info:) ||
        return 1
    [ "${box%%+*}" = "$1" ]
}

# After a request (named by the argument) the program still runs and the window
# is back at its own size, with its bar active.
wl_expect_fixed_after() {
    local what=$1
    e2e_running || fail "$what ended the program: $(tail -n 20 "$E2E_TMP/datum.log")"
    wl_pointer_aside
    e2e_poll wl_locate || fail "after $what the window did not return to $WL_SIZE"
    e2e_poll wl_configures_committed ||
        fail "after $what the compositor's last configure of $WL_UNCOMMITTED was never committed"
    e2e_expect_running "$what"
}

# Whether the dialog's own title bar shows the active caption colour.
wl_bar_active() {
    local colour
    colour=$(wl_screen -crop "1x1+$((WL_LEFT + 300))+$((WL_TOP + 4))" -format '#%[hex:u.p{0,0}]' info:)
    [ "${colour:0:7}" = "$WL_CAPTION_COLOR" ]
}

# Another window, such as an error box, has taken the activity.
wl_bar_inactive() {
    ! wl_bar_active
}

# Mouse and keyboard, in client coordinates of the form, below the bar.
wl_click() {
    e2e_xdotool mousemove $((WL_LEFT + E2E_BAND + $1)) $((WL_TOP + WL_CAPTION + E2E_BAND + $2)) \
        click "${3:-1}"
}

# A point of the title bar, from its left end.
wl_caption_point() {
    echo $((WL_LEFT + $1)) $((WL_TOP + WL_CAPTION / 2))
}

# The darkest pixel of a client rectangle, 0 (black) to 100 (white).
wl_darkest() {
    local x=$1 y=$2 width=$3 height=$4
    wl_screen -crop "${width}x${height}+$((WL_LEFT + E2E_BAND + x))+$((WL_TOP + WL_CAPTION + E2E_BAND + y))" \
        +repage -colorspace Gray -format '%[fx:int(100*minima)]' info:
}

wl_has_ink() {
    [ "$(wl_darkest "$@")" -lt 40 ]
}
