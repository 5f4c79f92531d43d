# The palette table of the 33 skins, read by src/skin/CMakeLists.txt. A skin is a family of neutral
# colours (windows, fields, buttons, borders) with an accent (focus, selection, checked states,
# slider and progress fill); the pairs after the family may override any of its colours.
# Colours are RRGGBB; LINE (border width) and RADIUS are pixels; DISABLED_STYLE is a border style.
#
# The five skins offered to the operator are 12 (the default), 5 (the installer's), 6, 10 and 28;
# the others are variations on the same families.

# Light neutral grey: calm and plain for all-day work.
set(light
    WINDOW eef0f3  PANEL f6f7f9  TEXT 1e2731  MUTED 9ba3ad  TITLE 3f4c5a
    BASE ffffff  BORDER bcc4ce  FRAME d3d9e0
    BUTTON fcfdfd  BUTTON_TEXT 1e2731  BUTTON_HOVER eef3f8  BUTTON_PRESSED dce4ed
    PRESSED_TEXT 1e2731
    DISABLED eaecef  DISABLED_BORDER d5dae0  DISABLED_STYLE solid
    GROOVE dfe3e8  HANDLE b3bcc6  HANDLE_HOVER 96a1ad  ARROW 4d5966  ARROW_DISABLED b6bec7
    LINE 1  RADIUS 4)

# Dark graphite.
set(graphite
    WINDOW 2a2d32  PANEL 31353b  TEXT e4e7eb  MUTED 767d87  TITLE bfc5cc
    BASE 1e2125  BORDER 50565f  FRAME 434951
    BUTTON 3b4047  BUTTON_TEXT e9ecef  BUTTON_HOVER 464c54  BUTTON_PRESSED 2c3035
    PRESSED_TEXT e9ecef
    DISABLED 2f3237  DISABLED_BORDER 40454c  DISABLED_STYLE solid
    GROOVE 222529  HANDLE 5b626c  HANDLE_HOVER 717985  ARROW c4c9cf  ARROW_DISABLED 5a6068
    LINE 1  RADIUS 4)

# Warm cream and sand.
set(warm
    WINDOW f3ebe0  PANEL f9f4ec  TEXT 3a2e24  MUTED ab9b89  TITLE 6e5440
    BASE fffcf8  BORDER c9b59c  FRAME dccab4
    BUTTON fdf8f1  BUTTON_TEXT 3a2e24  BUTTON_HOVER f7ebdb  BUTTON_PRESSED ecdcc6
    PRESSED_TEXT 3a2e24
    DISABLED efe7dc  DISABLED_BORDER ded2c2  DISABLED_STYLE solid
    GROOVE e7dac8  HANDLE c8b093  HANDLE_HOVER b39877  ARROW 6b5442  ARROW_DISABLED c9baa8
    LINE 1  RADIUS 5)

# Cool blue: blue-tinted windows and borders.
set(cool
    WINDOW d2e1f2  PANEL e3edf8  TEXT 13304f  MUTED 8597ad  TITLE 1d4f86
    BASE ffffff  BORDER 92aecf  FRAME adc4de
    BUTTON f2f7fd  BUTTON_TEXT 13304f  BUTTON_HOVER deebfa  BUTTON_PRESSED c4d9f1
    PRESSED_TEXT 13304f
    DISABLED dfe6ee  DISABLED_BORDER c2cfdd  DISABLED_STYLE solid
    GROOVE c6d6e8  HANDLE 8ca8c7  HANDLE_HOVER 7191b5  ARROW 2a4b70  ARROW_DISABLED a7b7c9
    LINE 1  RADIUS 3)

# High contrast: white on black with thick borders; disabled controls get dashed grey borders.
set(contrast
    WINDOW 000000  PANEL 000000  TEXT ffffff  MUTED 8a8a8a  TITLE ffffff
    BASE 000000  BORDER ffffff  FRAME ffffff
    BUTTON 000000  BUTTON_TEXT ffffff  BUTTON_HOVER 262626  BUTTON_PRESSED ffffff
    PRESSED_TEXT 000000
    DISABLED 000000  DISABLED_BORDER 6b6b6b  DISABLED_STYLE dashed
    GROOVE 2b2b2b  HANDLE ffffff  HANDLE_HOVER d9d9d9  ARROW ffffff  ARROW_DISABLED 6b6b6b
    LINE 2  RADIUS 0)

# Soft sage green.
set(sage
    WINDOW e7efe9  PANEL f2f6f3  TEXT 1f2f25  MUTED 94a69a  TITLE 3c5a46
    BASE ffffff  BORDER adc0b2  FRAME c9d7cd
    BUTTON fbfdfb  BUTTON_TEXT 1f2f25  BUTTON_HOVER ecf4ee  BUTTON_PRESSED d8e6dc
    PRESSED_TEXT 1f2f25
    DISABLED e4eae6  DISABLED_BORDER cfdad2  DISABLED_STYLE solid
    GROOVE d6e2d9  HANDLE a5b9ab  HANDLE_HOVER 889f8f  ARROW 3f5547  ARROW_DISABLED b3c2b7
    LINE 1  RADIUS 4)

# Dark slate blue.
set(slate
    WINDOW 222b38  PANEL 283242  TEXT dde5ef  MUTED 6f7d8f  TITLE aebdd0
    BASE 19212c  BORDER 465468  FRAME 3a4658
    BUTTON 324052  BUTTON_TEXT e3eaf3  BUTTON_HOVER 3c4c61  BUTTON_PRESSED 28333f
    PRESSED_TEXT e3eaf3
    DISABLED 272f3b  DISABLED_BORDER 364152  DISABLED_STYLE solid
    GROOVE 1b222d  HANDLE 52627a  HANDLE_HOVER 667892  ARROW b8c6d8  ARROW_DISABLED 4f5c6e
    LINE 1  RADIUS 4)

# Paper white, square corners.
set(paper
    WINDOW fafafa  PANEL ffffff  TEXT 202020  MUTED a0a0a0  TITLE 505050
    BASE ffffff  BORDER b0b0b0  FRAME d0d0d0
    BUTTON f4f4f4  BUTTON_TEXT 202020  BUTTON_HOVER ebebeb  BUTTON_PRESSED dcdcdc
    PRESSED_TEXT 202020
    DISABLED f2f2f2  DISABLED_BORDER dadada  DISABLED_STYLE solid
    GROOVE e6e6e6  HANDLE bdbdbd  HANDLE_HOVER a3a3a3  ARROW 4a4a4a  ARROW_DISABLED c0c0c0
    LINE 1  RADIUS 0)

# Accents, with the text colour that sits on them.
set(steel ACCENT 3272b5 ON_ACCENT ffffff)
set(blue ACCENT 1f6fd1 ON_ACCENT ffffff)
set(sky ACCENT 5aa6e6 ON_ACCENT 10202e)
set(teal ACCENT 1b7d78 ON_ACCENT ffffff)
set(green ACCENT 367d3a ON_ACCENT ffffff)
set(amber ACCENT e2a241 ON_ACCENT 1e1a14)
set(terracotta ACCENT b3582f ON_ACCENT ffffff)
set(red ACCENT c0392b ON_ACCENT ffffff)
set(rose ACCENT c2437a ON_ACCENT ffffff)
set(violet ACCENT 7a52b3 ON_ACCENT ffffff)
set(yellow ACCENT ffd400 ON_ACCENT 000000)
set(cyan ACCENT 00e0ff ON_ACCENT 000000)
set(lime ACCENT 9be22d ON_ACCENT 000000)

lumivex_skin(1 "light, teal" ${light} ${teal})
lumivex_skin(2 "light, green" ${light} ${green})
lumivex_skin(3 "light, violet" ${light} ${violet})
lumivex_skin(4 "light, rose" ${light} ${rose})
lumivex_skin(5 "dark graphite, amber" ${graphite} ${amber})
lumivex_skin(6 "warm cream, terracotta" ${warm} ${terracotta})
lumivex_skin(7 "graphite, sky" ${graphite} ${sky})
lumivex_skin(8 "graphite, teal" ${graphite} ACCENT 2fb3a8 ON_ACCENT 10201e)
lumivex_skin(9 "graphite, rose" ${graphite} ACCENT e0709e ON_ACCENT 1e1a1c)
lumivex_skin(10 "cool blue, blue" ${cool} ${blue})
lumivex_skin(11 "cool blue, teal" ${cool} ${teal})
lumivex_skin(12 "light neutral, steel blue" ${light} ${steel})
lumivex_skin(13 "light, amber" ${light} ACCENT 9a6510 ON_ACCENT ffffff)
lumivex_skin(14 "warm, green" ${warm} ${green})
lumivex_skin(15 "warm, red" ${warm} ${red})
lumivex_skin(16 "warm, steel" ${warm} ${steel})
lumivex_skin(17 "cool blue, violet" ${cool} ${violet})
lumivex_skin(18 "cool blue, red" ${cool} ${red})
lumivex_skin(19 "sage, green" ${sage} ${green})
lumivex_skin(20 "sage, teal" ${sage} ${teal})
lumivex_skin(21 "sage, terracotta" ${sage} ${terracotta})
lumivex_skin(22 "slate, sky" ${slate} ${sky})
lumivex_skin(23 "slate, amber" ${slate} ${amber})
lumivex_skin(24 "slate, teal" ${slate} ACCENT 2fb3a8 ON_ACCENT 10201e)
lumivex_skin(25 "paper, blue" ${paper} ${blue})
lumivex_skin(26 "paper, red" ${paper} ${red})
lumivex_skin(27 "paper, graphite" ${paper} ACCENT 4a4f57 ON_ACCENT ffffff)
lumivex_skin(28 "high contrast, yellow" ${contrast} ${yellow} BUTTON_PRESSED ffd400)
lumivex_skin(29 "high contrast, cyan" ${contrast} ${cyan} BUTTON_PRESSED 00e0ff)
lumivex_skin(30 "high contrast, lime" ${contrast} ${lime} BUTTON_PRESSED 9be22d)
lumivex_skin(31 "paper, violet" ${paper} ${violet})
lumivex_skin(32 "slate, rose" ${slate} ACCENT e0709e ON_ACCENT 1e1a1c)
lumivex_skin(33 "sage, violet" ${sage} ${violet})
