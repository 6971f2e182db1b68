# SPDX-License-Identifier: GPL-3.0-or-later
# The dynamic loader looks every symbol up through the program's libraries in the order
# they are named in it, and a window program binds some thirteen thousand symbols before
# its first paint, most of them into Qt Core, Qt Gui, the C++ and the C library. Naming
# those first makes each lookup stop early instead of passing the program's other
# libraries first (about 2 % of the instructions to the first paint).
#   hxl_order_symbol_search(<target>)
function(hxl_order_symbol_search target)
  target_link_options(${target} PRIVATE
    "LINKER:--push-state,--no-as-needed"
    $<TARGET_LINKER_FILE:Qt6::Core> $<TARGET_LINKER_FILE:Qt6::Gui>
    "LINKER:-l:libstdc++.so.6" "LINKER:-l:libc.so.6"
    $<TARGET_LINKER_FILE:Qt6::Widgets>
    "LINKER:--pop-state")
endfunction()
