/*
 * Implements the NUT transport on GIO. open connects asynchronously, with a timeout, and hands a
 * GioConnection to the done callback. That connection keeps one read pending at a time and sends
 * queued writes strictly one after another. Each GIO callback gets a heap CallbackData that holds
 * its own reference to the channel's cancellable. Once the connection is closed or destroyed, the
 * callback sees the cancellation and returns without touching the channel. Timers are one-shot
 * main-context timeouts that own their callable.
 */
#include "gio_transport.h"

#include <gio/gio.h>

#include <deque>

namespace sai::nut {
namespace {

// The size of Channel::buffer, and so the most bytes a single on_bytes call receives.
constexpr gsize kReadChunk = 16 * 1024;

template <class T>
struct GObjectDeleter {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct ErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

// The connection's state lives on the heap with its own cancellable: GIO calls back after the
// Connection object may be gone, and every callback checks the cancellable before touching it.
struct Channel {
  GObjectPtr<GSocketConnection> socket;
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  Connection::Events events;
  // The front string is the write in flight while writing is true. It leaves the queue only when
  // that write's callback runs.
  std::deque<std::string> outgoing;
  bool writing = false;
  char buffer[kReadChunk];
};

// Allocated for each async call and freed by that call's callback. Its cancellable reference keeps
// the cancellable alive after the Channel itself is gone.
struct CallbackData {
  Channel* channel;
  GObjectPtr<GCancellable> cancellable;
};

bool still_wanted(const CallbackData& data) {
  return !g_cancellable_is_cancelled(data.cancellable.get());
}

CallbackData* callback_data(Channel* channel) {
  return new CallbackData{
      channel, GObjectPtr<GCancellable>(G_CANCELLABLE(g_object_ref(channel->cancellable.get())))};
}

void read_next(Channel* channel);
void write_next(Channel* channel);

// Cancels first so that any other pending callback stops, then reports on_closed. The handler is
// copied out before the call, so the copy survives if on_closed destroys the connection.
void closed(Channel* channel) {
  g_cancellable_cancel(channel->cancellable.get());
  if (auto on_closed = channel->events.on_closed) on_closed();
}

void on_read(GObject* source, GAsyncResult* result, gpointer user_data) {
  std::unique_ptr<CallbackData> data(static_cast<CallbackData*>(user_data));
  GError* raw = nullptr;
  const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &raw);
  ErrorPtr error(raw);
  if (!still_wanted(*data)) return;
  Channel* channel = data->channel;
  // A count of zero is end of stream and a negative count is a failure. Both end the connection
  // the same way, through closed.
  if (n <= 0) {
    closed(channel);
    return;
  }
  channel->events.on_bytes(std::string_view(channel->buffer, static_cast<std::size_t>(n)));
  // on_bytes may have destroyed the connection, which cancels.
  if (still_wanted(*data)) read_next(channel);
}

// Every read lands in the channel's single buffer, so only one read may be pending. on_read starts
// the next one after on_bytes returns.
void read_next(Channel* channel) {
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(channel->socket.get()));
  g_input_stream_read_async(in, channel->buffer, kReadChunk, G_PRIORITY_DEFAULT,
                            channel->cancellable.get(), on_read, callback_data(channel));
}

void on_written(GObject* source, GAsyncResult* result, gpointer user_data) {
  std::unique_ptr<CallbackData> data(static_cast<CallbackData*>(user_data));
  GError* raw = nullptr;
  const gboolean ok =
      g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, &raw);
  ErrorPtr error(raw);
  if (!still_wanted(*data)) return;
  Channel* channel = data->channel;
  // The finished write leaves the queue whether or not it succeeded. A failure then closes the
  // channel.
  channel->writing = false;
  channel->outgoing.pop_front();
  if (!ok) {
    closed(channel);
    return;
  }
  write_next(channel);
}

void write_next(Channel* channel) {
  // Keeping a single write_all in flight preserves the byte order of successive write calls.
  if (channel->writing || channel->outgoing.empty()) return;
  channel->writing = true;
  const std::string& bytes = channel->outgoing.front();
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(channel->socket.get()));
  g_output_stream_write_all_async(out, bytes.data(), bytes.size(), G_PRIORITY_DEFAULT,
                                  channel->cancellable.get(), on_written, callback_data(channel));
}

class GioConnection : public Connection {
 public:
  // Reading starts as soon as the connection exists, so the events must already be set in the
  // channel.
  explicit GioConnection(std::unique_ptr<Channel> channel) : channel_(std::move(channel)) {
    read_next(channel_.get());
  }
  // Cancelling first makes every pending read and write callback return early. The close that
  // follows is synchronous, with no cancellable, and its result is not checked.
  ~GioConnection() override {
    g_cancellable_cancel(channel_->cancellable.get());
    g_io_stream_close(G_IO_STREAM(channel_->socket.get()), nullptr, nullptr);
  }
  void write(std::string bytes) override {
    channel_->outgoing.push_back(std::move(bytes));
    write_next(channel_.get());
  }

 private:
  std::unique_ptr<Channel> channel_;
};

struct OpenData {
  GObjectPtr<GSocketClient> client;
  Connection::Events events;
  Transport::Opened done;
};

void on_connected(GObject* source, GAsyncResult* result, gpointer user_data) {
  std::unique_ptr<OpenData> data(static_cast<OpenData*>(user_data));
  GError* raw = nullptr;
  GSocketConnection* socket =
      g_socket_client_connect_to_host_finish(G_SOCKET_CLIENT(source), result, &raw);
  ErrorPtr error(raw);
  if (!socket) {
    // Each path calls done once, with either a connection and an empty message, or no connection
    // and the GIO error text.
    data->done(nullptr, error ? error->message : "connection failed");
    return;
  }
  auto channel = std::make_unique<Channel>();
  channel->socket.reset(socket);
  channel->events = std::move(data->events);
  data->done(std::make_unique<GioConnection>(std::move(channel)), {});
}

struct TimerData {
  std::function<void()> fire;
};

gboolean on_timer(gpointer user_data) {
  auto* data = static_cast<TimerData*>(user_data);
  // The callable is moved out before the call, so it stays alive while it runs even if its source
  // is removed meanwhile.
  auto fire = std::move(data->fire);
  fire();
  // One-shot: removing the source makes GLib call free_timer on the TimerData.
  return G_SOURCE_REMOVE;
}

void free_timer(gpointer user_data) { delete static_cast<TimerData*>(user_data); }

}  // namespace

GioTransport::~GioTransport() = default;

void GioTransport::open(const std::string& host, std::uint16_t port, Connection::Events events,
                        Opened done) {
  auto data = std::make_unique<OpenData>();
  data->client.reset(g_socket_client_new());
  // The client's timeout is in whole seconds, so the value is rounded up with a floor of 1. For
  // example, 1500 ms gives 2 and 200 ms gives 1.
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(connect_timeout_).count();
  g_socket_client_set_timeout(data->client.get(), static_cast<guint>(std::max<long>(1, seconds)));
  data->events = std::move(events);
  data->done = std::move(done);
  GSocketClient* client = data->client.get();
  // The OpenData is released to GIO here. on_connected takes it back into a unique_ptr and frees
  // it.
  g_socket_client_connect_to_host_async(client, host.c_str(), port, nullptr, on_connected,
                                        data.release());
}

Transport::TimerId GioTransport::start_timer(std::chrono::milliseconds delay,
                                             std::function<void()> fire) {
  auto* data = new TimerData{std::move(fire)};
  // The returned id is the GLib source id that cancel_timer removes. free_timer releases the
  // TimerData whether the timer fires or is cancelled.
  return g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), on_timer, data,
                            free_timer);
}

void GioTransport::cancel_timer(TimerId id) { g_source_remove(static_cast<guint>(id)); }

}  // namespace sai::nut
