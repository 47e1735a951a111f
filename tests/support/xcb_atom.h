#pragma once

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

// The atom of that name on the connection's server, made when it doesn't exist yet.
inline xcb_atom_t xcbAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, false, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
