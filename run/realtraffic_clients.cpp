/*
 * Decides whether a link client connects from this same PC.
 */
#include "run/realtraffic_clients.h"

bool gf_isClientOnThisPc(platform::net::Ipv4Address client, platform::net::Ipv4Address local) {
    return client.isLoopback() || client == local;
}
