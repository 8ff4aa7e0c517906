// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's command line.
#pragma once

#include "sim/uSimDevice.h"

#include <string>
#include <vector>

struct TSimOptions {
    TSimConfig Device;
    bool Udp = true;
    std::string BindHost = "127.0.0.2", BindPort = "15005";
    std::string PeerHost = "127.0.0.1", PeerPort = "15005";
    // Also a TCP server on this address, for a TCP client port; empty: none.
    std::string TcpHost, TcpPort;
    bool Pty = false;
    std::string PtyLink; // a symlink kept pointing at the pseudo-terminal; empty: none
    // Also publish to a broker's topic, and answer what Quandor publishes on "quandor/out".
    std::string MqttHost, MqttPort;
    std::string MqttTopic = "quandor/in";
    bool Quiet = false;  // received commands are not printed
    double Duration = 0; // seconds until the simulator stops by itself; 0: until Ctrl+C
    bool Help = false;
    bool Version = false;
};

// Parses the arguments (without the program name). On failure error says why.
bool ParseSimArgs(const std::vector<std::string>& args, TSimOptions& options, std::string& error);

extern const char* const SimHelpText;
