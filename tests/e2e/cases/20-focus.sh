# Where the keyboard focus goes: the icon frame holds it at first, the about
# text and the image buttons never take it, the licence text does.
act start_wizard focus
check "focus starts on the icon frame" wait_focus panIcon
click richAbout
settle
check "about text takes no focus" focus_is panIcon
click btnShowLicense
act wait_visible tabLicense
check "image buttons take no focus" focus_is panIcon
click richLicense
check "licence text takes the focus" wait_focus richLicense
