#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dialog under sway, mutter and KWin (see wayland_desktop_harness.sh): each
# compositor, asked by its own means to maximise, fill the screen, resize and
# close the dialog or its error box, finds one fixed dialog with one title bar
# that never commits a frame larger than itself and that the compositor does
# not keep full screen or maximised, an error box over it (declared modal by
# Qt where Qt can, else by the program where the compositor offers a way), and
# an end with status 0.
# Under cage, a kiosk that imposes its output's size for good, the dialog
# stands at its own size, title bar included, in the middle of the output.
# Usage: wayland_desktops_test.sh DATUM_BINARY sway|mutter|kwin|cage requests|error_box|kiosk
source "$(dirname "$0")/wayland_desktop_harness.sh"

# The active window in a KWin script: KWin 6 calls it activeWindow, KWin 5.27
# activeClient.
WD_KWIN_ACTIVE='(workspace.activeWindow || workspace.activeClient)'
# The program's window in a KWin script (KWin 6 lists windows with windowList,
# KWin 5.27 with clientList).
WD_KWIN_WINDOW='(workspace.windowList ? workspace.windowList() : workspace.clientList()).filter(function (c) { return c.caption.indexOf("Datum en tijd") >= 0; })[0]'

wd_start "$2" "$1"
wd_launch

# The compositor's own view of the window: floating under sway, with no title
# bar of sway's; neither maximisable nor resizable under KWin.
expect_one_fixed_dialog() {
    case $WD_DESKTOP in
    sway)
        local tree
        tree=$(wd_swaymsg -t get_tree -r)
        python3 - "$tree" <<'PY' || fail "sway does not float the dialog without a title bar of its own: $tree"
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
tree = json.loads(sys.argv[1])
views = [n for n in nodes(tree) if n.get("pid") and "Datum en tijd" in (n.get("name") or "")]
assert len(views) == 1, views
assert views[0]["type"] == "floating_con", views[0]["type"]
assert views[0]["border"] == "csd", views[0]["border"]
PY
        ;;
    kwin)
        wd_kwin_script "var c = $WD_KWIN_WINDOW; print('datum-window maximizable=' + c.maximizable + ' resizable=' + c.resizeable);"
        e2e_poll grep -q 'datum-window' "$E2E_TMP/kwin.log" || fail "KWin's script printed nothing"
        grep -q 'datum-window maximizable=false resizable=false' "$E2E_TMP/kwin.log" ||
            fail "KWin offers to change the dialog's size: $(grep datum-window "$E2E_TMP/kwin.log")"
        ;;
    esac
}

# sway has no maximise; the rest ask for all three.
requests() {
    case $WD_DESKTOP in
    sway) echo fullscreen resize ;;
    *) echo maximise fullscreen resize ;;
    esac
}

# Asks the compositor for one thing: maximise, fullscreen, resize or close.
ask() {
    case $WD_DESKTOP:$1 in
    sway:fullscreen) wd_swaymsg 'fullscreen enable' >/dev/null ;;
    sway:resize) wd_swaymsg 'resize set width 700 px height 500 px' >/dev/null ;;
    sway:close) wd_swaymsg kill >/dev/null ;;
    mutter:maximise) e2e_key alt+F10 ;;
    mutter:fullscreen) e2e_key super+f ;;
    mutter:resize)
        # Arrows resize in mutter's keyboard resize, which Return ends; where
        # mutter starts none they reach the window, and the error box would
        # take Return as its OK.
        e2e_key alt+F8 && e2e_key Right Right Right Down Down
        [ "${2:-}" = box ] || e2e_key Return
        ;;
    mutter:close) e2e_key alt+F4 ;;
    kwin:maximise) wd_kwin_script "$WD_KWIN_ACTIVE.setMaximize(true, true);" ;;
    kwin:fullscreen) wd_kwin_script "$WD_KWIN_ACTIVE.fullScreen = true;" ;;
    kwin:resize) wd_kwin_script "var c = $WD_KWIN_ACTIVE; c.frameGeometry = {x: c.x, y: c.y, width: 700, height: 500};" ;;
    kwin:close) wd_kwin_script "$WD_KWIN_ACTIVE.closeWindow();" ;;
    esac
}

case $3 in
requests)
    wd_expect_max_size_in_effect
    expect_one_fixed_dialog
    [ "$WD_DESKTOP" != kwin ] || wd_kwin_watch
    for request in $(requests); do
        ask "$request"
        wl_expect_fixed_after "the ${WD_DESKTOP} $request request"
        wd_expect_not_imposed "the ${WD_DESKTOP} $request request"
    done
    expect_one_fixed_dialog
    wd_expect_no_larger_buffer
    ;;
error_box)
    dialog_left=$WL_LEFT dialog_top=$WL_TOP
    # A letter in the hours field, stepped: the error box comes up.
    wl_click 256 205
    e2e_xdotool type x
    e2e_key Up
    e2e_poll wd_read_box_size || fail "no error box came up"
    e2e_poll wd_modal_declared || fail "the error box's modal declaration: $WD_MODAL_FAULT"
    e2e_poll wd_box_corner >/dev/null || fail "the error box's active title bar never appeared"
    read -r box_left box_top < <(wd_box_corner)
    centre_x=$((box_left + ${WD_BOX_SIZE%x*} / 2)) centre_y=$((box_top + ${WD_BOX_SIZE#*x} / 2))
    {
        [ $centre_x -gt "$dialog_left" ] && [ $centre_x -lt $((dialog_left + ${WL_SIZE%x*})) ] &&
            [ $centre_y -gt "$dialog_top" ] && [ $centre_y -lt $((dialog_top + ${WL_SIZE#*x})) ]
    } || fail "the error box ($WD_BOX_SIZE at $box_left,$box_top) is not over the dialog ($WL_SIZE at $dialog_left,$dialog_top)"
    wd_expect_max_size_in_effect
    # A click on the dialog beside the box leaves the box over it and active,
    # as a modal box stays over the window it holds.
    wl_click 12 $((${WL_SIZE#*x} - WL_CAPTION - 14))
    e2e_expect_running "a click on the dialog under the error box"
    e2e_poll wd_box_corner >/dev/null ||
        fail "a click on the dialog put the error box behind it or left it inactive"
    # The box outlives every request and its closing after them.
    [ "$WD_DESKTOP" != kwin ] || wd_kwin_watch
    for request in $(requests); do
        ask "$request" box
        e2e_expect_running "the ${WD_DESKTOP} $request request to the error box"
        wd_expect_not_imposed "the ${WD_DESKTOP} $request request to the error box"
    done
    wl_pointer_aside
    e2e_poll wd_box_corner >/dev/null || fail "the error box did not keep its size"
    e2e_key Return
    e2e_poll wl_locate || fail "OK did not close the error box"
    e2e_expect_running "closing the error box"
    wd_expect_no_larger_buffer
    ask close
    e2e_expect_exit 0 "the ${WD_DESKTOP} close request after the error box"
    # No window's geometry was committed before its first frame: mutter warns
    # that it will end a client that does.
    if [ "$WD_DESKTOP" = mutter ] && grep -q "Invalid window geometry" "$E2E_TMP/mutter.log"; then
        fail "mutter: $(grep -m1 "Invalid window geometry" "$E2E_TMP/mutter.log")"
    fi
    ;;
kiosk)
    [ "$WL_LEFT $WL_TOP" = "$(((WL_OUTPUT[0] - ${WL_SIZE%x*}) / 2)) $(((WL_OUTPUT[1] - ${WL_SIZE#*x}) / 2))" ] ||
        fail "the dialog stands at $WL_LEFT,$WL_TOP, not in the middle of the output"
    e2e_expect_running "cage's imposed size"
    e2e_poll wl_locate || fail "the dialog did not stay at its own size"
    # The bar's close button ends it.
    read -r x y < <(wl_caption_point 400)
    e2e_xdotool mousemove "$x" "$y" click 1
    e2e_expect_exit 0 "the close button under cage"
    ;;
*) fail "unknown case: $3" ;;
esac
