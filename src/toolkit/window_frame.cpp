#include "toolkit/window_frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

namespace {
// A window manager answers at once; this only bounds the wait on a stalled one.
constexpr auto AnswerTimeout = std::chrono::milliseconds(500);

// The window asked for last, and the property its answer comes in: none where the window manager
// does not answer such requests.
struct Asked {
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};
Asked asked;

xcb_connection_t* x11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, const char* name) {
    return xcb_intern_atom(connection, false, static_cast<uint16_t>(strlen(name)), name);
}

// The 32-bit values of a property, or none.
std::vector<uint32_t> property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type) {
    const auto cookie = xcb_get_property(connection, false, window, name, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}
} // namespace

void askWindowManagerFrame(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    asked = {id, XCB_ATOM_NONE};

    // All questions first, then all answers: one round trip to the display server.
    const auto tree = xcb_query_tree(connection, id);
    const auto supportedCookie = internAtom(connection, "_NET_SUPPORTED");
    const auto requestCookie = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = internAtom(connection, "_NET_FRAME_EXTENTS");
    xcb_query_tree_reply_t* treeReply = xcb_query_tree_reply(connection, tree, nullptr);
    const xcb_window_t root = treeReply ? treeReply->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(treeReply);
    const xcb_atom_t supported = atomOf(connection, supportedCookie);
    const xcb_atom_t request = atomOf(connection, requestCookie);
    const xcb_atom_t extents = atomOf(connection, extentsCookie);
    if (root == XCB_WINDOW_NONE)
        return;
    const auto offered = property(connection, root, supported, XCB_ATOM_ATOM);
    if (std::find(offered.begin(), offered.end(), request) == offered.end())
        return;

    // The window manager answers by setting the frame's extents on the window.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    asked.extents = extents;
}

QMargins windowManagerFrame(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (asked.window != id)
        askWindowManagerFrame(window);
    if (asked.extents == XCB_ATOM_NONE)
        return {};

    // Asked early, the answer is there by now; asked late, it comes within a few milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + AnswerTimeout;
    for (;;) {
        const auto values = property(connection, id, asked.extents, XCB_ATOM_CARDINAL);
        if (values.size() == 4) {
            // Left, right, top, bottom, in device pixels.
            const qreal ratio = window->devicePixelRatioF();
            auto logical = [ratio](uint32_t v) { return qRound(v / ratio); };
            return {logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3])};
        }
        if (std::chrono::steady_clock::now() > deadline)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
