#pragma once
// Who may use the RealTraffic link. The link serves RealTraffic on this PC
// only (with RealTraffic on another PC there is no link), yet it listens on
// every interface, as RealTraffic may reach it through the PC's own network
// address. A client of another machine must not hold it, nor learn where
// the user's aircraft is.

#include "platform/net/tcp_socket.h"

// True for a client on this PC: its address is a loopback address
// (127.0.0.0/8), or the very address of this PC that it connected to.
// 192.168.1.5 connecting to 192.168.1.5 is this PC; 192.168.1.7 connecting
// to 192.168.1.5 is another.
bool gf_isClientOnThisPc(platform::net::Ipv4Address client, platform::net::Ipv4Address local);
