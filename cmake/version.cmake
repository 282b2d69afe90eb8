# The version of BRACKWEN, in this one place: the program, the library, the
# manual page, the package and the browser edition take it from here.
set(BRACKWEN_VERSION 1.0.0)
