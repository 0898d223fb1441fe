# A real package opens on the Intro page: the window, the texts it reads from
# the package and the wizard's own, on this page and the ones to come, and
# the two pictures.
window_size_is() { [ "$(probe window "$wizard_title" | cut -d' ' -f3,4)" = "$1 $2" ]; }
owner_is() { [ "$(probe owner "$wizard_title")" = "$1" ]; }
not_face() { [ "$(pixel "$1" "$2")" != "$(pixel 5 5)" ]; }  # X Y: unlike the window's face

need "wizard appears" start_wizard intro
check "window is 596 x 317" window_size_is 596 317
check "task-bar entry carries the application title" owner_is "Installer"
check "intro page shown" wait_visible tabIntro
check "other pages hidden" eval 'hidden tabLicense && hidden tabUninstall && hidden tabFolder'
check "title" wait_text labTitle "Sample Tool"
check "company" wait_text labCompany "by Quorrin"
check "welcome" wait_text labWelcome \
  "Welcome.  This program will install Sample Tool.  It is recommended that you exit all other programs before continuing."
check "branding" wait_text Label11 "Varnel Installation System by Quorrin"
check "about text from RTF" wait_text_has richAbout "Sample Tool 1.0"
check "about text without RTF codes" not text_has richAbout "rtf1"
check "splash picture drawn" wait_until "$timeout" not_face 75 150
check "icon picture drawn" wait_until "$timeout" not_face 150 14
check "licence text loaded" wait_text_has richLicense "SAMPLE TOOL LICENCE"
check "folder page texts" wait_text Label4 \
  "The software will be installed to the folder shown below.  If you want to install the software to a different folder please click the 'Choose...' button."
check "blue arrow text" wait_text Label1 "Click the blue arrow button to begin installation..."
check "choose caption" wait_text btnChoose "Choose..."
check "installing texts" eval 'wait_text Label5 "Installing..." && wait_text labInstallingFile "Installing : "'
check "complete texts" eval 'wait_text Label7 "Installation Complete." && wait_text chkRunProgram "Run Program"'
check "uninstall branding" wait_text Label2 "Varnel Installation System by Quorrin"
shot 1-intro
