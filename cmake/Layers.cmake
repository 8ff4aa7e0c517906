# The folders of the core (plain C++ and POSIX) and of the Qt program, lowest first.
set(QUANDOR_CORE_FOLDERS datapath formula ports project)
set(QUANDOR_QT_FOLDERS ui instruments workspace app)
