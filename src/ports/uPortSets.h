// The project-file sections of the port kinds, "QDCOMPORT", "QDUDPPORT", "QDTCPPORT" and
// "QDMQTTPORT". Reading a
// section creates a new port of its kind at the end of the list, so the ports come back in
// file order.
#pragma once

class TPortList;

// Declares the sets, serial first (their place in the set registry). Once, at start-up.
void DeclarePortSets(TPortList& list);
