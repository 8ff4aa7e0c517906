// The project-file sections of the two port kinds, "QDCOMPORT" and "QDUDPPORT". Reading a
// section creates a new port of its kind at the end of the list, so the ports come back in
// file order.
#pragma once

class TPortList;

// Declares both sets, serial first (their place in the set registry). Once, at start-up.
void DeclarePortSets(TPortList& list);
