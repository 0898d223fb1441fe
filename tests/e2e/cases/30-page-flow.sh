# Next leads from the Intro page to the License page, Accept on to the
# Folder page.
act start_wizard flow
hover btnShowLicense
shot 2-intro-hover-next
click btnShowLicense
need "Next shows the License page" wait_visible tabLicense
shot 3-license
click btnAccept
check "Accept shows the Folder page" wait_visible tabFolder
shot 4-folder
