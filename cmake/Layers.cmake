# SPDX-License-Identifier: GPL-3.0-or-later
# The folders of src/, lowest first: a folder uses only folders before it. The core
# (plain C++ and POSIX, no Qt) comes first, then the Qt program. The build globs its
# libraries from these lists and the layer check enforces the order.
set(QUANDOR_CORE_FOLDERS formula project datapath ports)
# The device simulator is core: it is built on the core folders and nothing else.
set(QUANDOR_SIM_FOLDER sim)
set(QUANDOR_QT_FOLDERS ui instruments workspace app)
set(QUANDOR_LAYER_ORDER ${QUANDOR_CORE_FOLDERS} ${QUANDOR_SIM_FOLDER} ${QUANDOR_QT_FOLDERS})
