// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uMQTTPort.h"

#include "datapath/uTerminal.h"

#include <charconv>
#include <chrono>
#include <mosquitto.h>

namespace {

// The library wants its one-time set-up before the first client, and never twice.
void InitLibrary() {
    // A function-local static is initialised exactly once even when ports are built on different
    // threads; later calls skip the lambda.
    static const bool done = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)done;
}

constexpr int kQos = 1; // commands arrive once at least, also across a broker's restart

// Takes '#' and one to three characters that must all parse as the number: "#12" gives 12 if
// ChannelCount exceeds it, "#1a" fails the end check, "#-1" parses but fails the range.
bool ReadChannel(std::string_view text, int& channel) {
    if (text.size() < 2 || text.size() > 4 || text[0] != '#') return false;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), channel);
    return ec == std::errc() && end == text.data() + text.size() && channel >= 0 &&
           channel < ChannelCount;
}

// Strips blanks and control bytes at both ends; the unsigned cast keeps bytes from 0x80 up, such
// as those of UTF-8 text.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

// Produces the form ParseMappings reads, e.g. "#3 home/temp #7 a b".
std::string MappingsText(const std::vector<TTopicMapping>& mappings) {
    std::string text;
    for (const TTopicMapping& m : mappings) {
        if (!text.empty()) text += ' ';
        text += '#' + std::to_string(m.Channel) + ' ' + m.Filter;
    }
    return text;
}

// Example: "x #3 a b #x #5 #7 c" gives {3, "a b #x"} and {7, "c"}: "x" comes before any channel,
// "#x" is not one and joins the topic, and "#5" has no topic.
std::vector<TTopicMapping> ParseMappings(std::string_view text) {
    // Words: "#<channel>" starts a pair, the words after it up to the next one are its topic
    // (a topic may hold blanks).
    std::vector<TTopicMapping> mappings;
    bool open = false;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        // Runs of blanks yield empty words, so blanks inside a topic collapse to one.
        if (word.empty()) continue;
        int channel = 0;
        if (ReadChannel(word, channel)) {
            // A pair whose channel got no topic words is dropped when the next one opens.
            if (open && mappings.back().Filter.empty()) mappings.pop_back();
            mappings.push_back({"", channel});
            open = true;
        } else if (open) {
            std::string& filter = mappings.back().Filter;
            if (!filter.empty()) filter += ' ';
            filter += word;
        }
    }
    // The last pair gets the same check once the text is used up.
    if (open && mappings.back().Filter.empty()) mappings.pop_back();
    return mappings;
}

TMQTTPort::TMQTTPort(TPortList& list) : TQDPort(list) {
    InitLibrary();
}

TMQTTPort::~TMQTTPort() {
    Disconnect();
}

// The settings are copied once under the lock; the connection and every callback then read
// active_, so edits on the page take effect only at the next Connect.
bool TMQTTPort::Connect() {
    if (IsConnected()) return true;
    {
        std::lock_guard lock(settingsLock_);
        active_ = settings_;
    }
    const TSettings& s = active_;
    int port = 0;
    const auto [end, ec] = std::from_chars(s.Port.data(), s.Port.data() + s.Port.size(), port);
    // "1883" passes; an empty text, "1883x", 0 or 65536 fail, as does an empty host.
    bool opened = ec == std::errc() && end == s.Port.data() + s.Port.size() && port > 0 &&
                  port < 65536 && !s.Host.empty();
    if (opened) {
        // With no client id the library makes one; true asks for a clean session, and this comes
        // back as self in each callback.
        mosq_ = mosquitto_new(s.ClientId.empty() ? nullptr : s.ClientId.c_str(), true, this);
        opened = mosq_ != nullptr;
    }
    if (opened) {
        mosquitto_connect_callback_set(mosq_, &TMQTTPort::OnConnect);
        mosquitto_disconnect_callback_set(mosq_, &TMQTTPort::OnDisconnect);
        mosquitto_message_callback_set(mosq_, &TMQTTPort::OnMessage);
        mosquitto_subscribe_callback_set(mosq_, &TMQTTPort::OnSubscribe);
        mosquitto_publish_callback_set(mosq_, &TMQTTPort::OnPublish);
        // A command is a few bytes that someone waits for: sent at once, not gathered.
        mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
        // Soon after a loss, then less and less often while the broker stays away.
        mosquitto_reconnect_delay_set(mosq_, 1, 8, true);
        // A user with no password sends none rather than an empty one.
        if (!s.User.empty())
            opened = mosquitto_username_pw_set(mosq_, s.User.c_str(),
                                               s.Password.empty() ? nullptr : s.Password.c_str()) ==
                     MOSQ_ERR_SUCCESS;
        // With no CA file given, the directory /etc/ssl/certs is searched instead.
        if (opened && s.Tls)
            opened = mosquitto_tls_set(mosq_, s.CaFile.empty() ? nullptr : s.CaFile.c_str(),
                                       s.CaFile.empty() ? "/etc/ssl/certs" : nullptr, nullptr,
                                       nullptr, nullptr) == MOSQ_ERR_SUCCESS;
    }
    {
        std::lock_guard lock(answerLock_);
        // -1 means no answer yet: cleared before connecting so that an answer from an earlier
        // connection cannot satisfy the wait below.
        answer_ = -1;
    }
    {
        std::lock_guard lock(subscribeLock_);
        // Equal counters make Subscribe do nothing until OnConnect opens link 1.
        link_ = subscribedLink_ = 0;
    }
    waiting_.store(0);
    // A keep-alive below 5 seconds is raised to 5; the library's own thread then runs the
    // connection and its callbacks.
    if (opened)
        opened = mosquitto_connect_async(mosq_, s.Host.c_str(), port, std::max(5, s.KeepAlive)) ==
                     MOSQ_ERR_SUCCESS &&
                 mosquitto_loop_start(mosq_) == MOSQ_ERR_SUCCESS;
    if (opened) {
        // A broker that refuses these credentials, or none that answers, is a failed connect.
        std::unique_lock lock(answerLock_);
        // OnConnect sets answer_ to the broker's code; a wait that runs out, or any nonzero code,
        // fails the connect.
        opened = answered_.wait_for(lock, std::chrono::milliseconds(kConnectTimeoutMs), [this] {
            return answer_ >= 0;
        }) && answer_ == 0;
    }
    if (!opened) Close();
    dropped_.store(0);
    connected_.store(opened);
    UpdateIndicator();
    return opened;
}

void TMQTTPort::Start() {
    if (!mosq_ || !IsConnected()) return;
    // Until started_ is set, OnMessage ignores messages and Subscribe asks for nothing, so no
    // command arrives before Start.
    started_.store(true);
    Subscribe();
}

void TMQTTPort::Subscribe() {
    std::lock_guard lock(subscribeLock_);
    // Called from Start on the GUI thread and from OnConnect on the library's thread. Example:
    // connecting opens link 1 with nothing asked; Start subscribes on it; another Start does
    // nothing; a reconnect opens link 2 and subscribes again.
    if (!started_.load() || link_ == subscribedLink_) return;
    subscribedLink_ = link_;
    int asked = 0;
    auto subscribe = [&](const std::string& filter) {
        // A malformed filter is skipped and not counted.
        if (mosquitto_sub_topic_check(filter.c_str()) != MOSQ_ERR_SUCCESS) return;
        if (mosquitto_subscribe(mosq_, nullptr, filter.c_str(), kQos) == MOSQ_ERR_SUCCESS) ++asked;
    };
    if (!active_.InTopic.empty()) subscribe(active_.InTopic);
    for (const TTopicMapping& m : active_.Mappings)
        subscribe(m.Filter);
    // The number of requests the library took; acks_ counts the broker's replies and is reset on
    // each new link.
    subscriptions_.store(asked);
}

void TMQTTPort::OnSubscribe(mosquitto*, void* self, int, int, const int*) {
    // One per subscription reply from the broker, on the library's thread.
    static_cast<TMQTTPort*>(self)->acks_.fetch_add(1);
}

void TMQTTPort::OnPublish(mosquitto*, void* self, int) {
    // Frees the slot Send took for a message once the broker has confirmed it.
    static_cast<TMQTTPort*>(self)->waiting_.fetch_sub(1);
}

void TMQTTPort::Disconnect() {
    if (!mosq_) return;
    // Cleared first so that OnMessage stops handing on messages while the client is being closed.
    started_.store(false);
    connected_.store(false);
    Close();
}

void TMQTTPort::Close() {
    if (!mosq_) return;
    mosquitto_disconnect(mosq_);
    // Joins the library's thread: no callback runs after this. Not under the client lock:
    // a callback may be sending on this very port.
    mosquitto_loop_stop(mosq_, true);
    // Send checks mosq_ under this lock, so it either publishes before the client is destroyed or
    // sees nullptr after.
    std::lock_guard lock(clientLock_);
    mosquitto_destroy(mosq_);
    mosq_ = nullptr;
    linkUp_.store(false);
}

void TMQTTPort::OnConnect(mosquitto*, void* self, int rc) {
    auto* port = static_cast<TMQTTPort*>(self);
    if (rc == 0) {
        // link_ changes under subscribeLock_ so that a Subscribe running on the GUI thread sees
        // either the old link or the new one.
        std::lock_guard lock(port->subscribeLock_);
        ++port->link_;
        port->acks_.store(0);
        port->linkUp_.store(true);
    }
    {
        std::lock_guard lock(port->answerLock_);
        // Set on every answer, also on the library's own reconnects, where nobody waits for it.
        port->answer_ = rc;
    }
    port->answered_.notify_all();
    if (rc != 0) return;
    // A clean session: the broker forgot the subscriptions with the connection.
    port->Subscribe();
    port->ReportLoss(); // not a loss: lets the run loop show the link
}

void TMQTTPort::OnDisconnect(mosquitto*, void* self, int) {
    auto* port = static_cast<TMQTTPort*>(self);
    // The library reconnects by itself with the delays set in Connect; OnConnect then raises
    // linkUp_ again.
    port->linkUp_.store(false);
    port->ReportLoss();
}

void TMQTTPort::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* port = static_cast<TMQTTPort*>(self);
    if (!port->started_.load() || !message->topic) return;
    const std::string_view payload(static_cast<const char*>(message->payload),
                                   message->payload ? std::size_t(message->payloadlen) : 0);
    port->HandleMessage(message->topic, payload);
}

void TMQTTPort::HandleMessage(const char* topic, std::string_view payload) {
    // The monitor sees the raw payload followed by '|' as a separator between messages.
    if (Monitored()) {
        for (char c : payload)
            MonitorChar(std::uint8_t(c));
        MonitorChar('|');
    }
    // An exact topic match feeds the payload to the framer as a datagram; the same message may
    // still match mappings below.
    if (topic == active_.InTopic)
        framer_.FeedDatagram(
            payload, [this](std::string_view command, bool silent) { Deliver(command, silent); });
    for (const TTopicMapping& m : active_.Mappings) {
        bool matches = false;
        // Every matching mapping delivers on its channel, so a topic under two filters reaches two
        // channels, unless the framer takes it as a document, which ends the search.
        if (mosquitto_topic_matches_sub(m.Filter.c_str(), topic, &matches) == MOSQ_ERR_SUCCESS &&
            matches) {
            // A JSON document on a device's topic: its leaves take channels from the row's.
            if (framer_.FeedMappedDocument(topic, m.Channel, payload,
                                           [this](std::string_view c, bool s) { Deliver(c, s); }))
                break;
            DeliverMapped(m.Channel, payload);
        }
    }
}

void TMQTTPort::DeliverMapped(int channel, std::string_view payload) {
    // Example: a payload of " 21.5\n" trims to "21.5" and becomes a number command on the
    // mapping's channel; "on" becomes a string command.
    const std::string_view text = Trimmed(payload);
    double value;
    // A number becomes a number command; any other text a string command, unless it would
    // cut the command short or start another one.
    const bool built =
        ParseNumberText(text, value)
            ? BuildNumberTextCommand(channel, text, command_)
            : IsSendableStringPayload(text) && BuildStringCommand(channel, text, command_);
    // Then framed like any received datagram: control characters in the payload go.
    if (built)
        framer_.FeedDatagram(
            command_, [this](std::string_view command, bool silent) { Deliver(command, silent); });
}

bool TMQTTPort::Send(std::string_view text) {
    // Too long a command is refused before any lock is taken.
    if (text.size() > std::size_t(MaxCommandLength)) return false;
    std::lock_guard lock(clientLock_);
    if (!IsConnected() || !mosq_) return false;
    // The library keeps what is published until the broker confirms it (sending it again
    // after a reconnect); only so much may wait, whatever the broker does.
    if (waiting_.fetch_add(1) >= kWaitingSlots) {
        waiting_.fetch_sub(1);
        dropped_.fetch_add(1);
        return false;
    }
    const int rc = mosquitto_publish(mosq_, nullptr, active_.OutTopic.c_str(), int(text.size()),
                                     text.data(), kQos, false);
    // MOSQ_ERR_NO_CONN counts as kept, so its slot stays taken until OnPublish frees it; any other
    // error gives the slot back.
    const bool kept = rc == MOSQ_ERR_SUCCESS || rc == MOSQ_ERR_NO_CONN;
    if (!kept) waiting_.fetch_sub(1);
    return kept;
}

std::string TMQTTPort::Description() const {
    // Reads settings_, not active_, so it shows edits not yet connected.
    std::lock_guard lock(settingsLock_);
    return "MQTT " + settings_.Host + " /" + settings_.Port;
}

// SettingsChanged runs after the lock is released; the mutex is not recursive, so anything it
// calls may use the getters below.
template <class F> void TMQTTPort::Change(F&& change) {
    {
        std::lock_guard lock(settingsLock_);
        change(settings_);
    }
    SettingsChanged();
}

std::string TMQTTPort::Host() const {
    // Each getter returns a copy made under the lock, so the value stays valid after the lock is
    // released.
    std::lock_guard lock(settingsLock_);
    return settings_.Host;
}

void TMQTTPort::SetHost(const std::string& host) {
    Change([&](TSettings& s) { s.Host = host; });
}

std::string TMQTTPort::Port() const {
    std::lock_guard lock(settingsLock_);
    return settings_.Port;
}

void TMQTTPort::SetPort(const std::string& port) {
    Change([&](TSettings& s) { s.Port = port; });
}

std::string TMQTTPort::ClientId() const {
    std::lock_guard lock(settingsLock_);
    return settings_.ClientId;
}

void TMQTTPort::SetClientId(const std::string& id) {
    Change([&](TSettings& s) { s.ClientId = id; });
}

std::string TMQTTPort::User() const {
    std::lock_guard lock(settingsLock_);
    return settings_.User;
}

void TMQTTPort::SetUser(const std::string& user) {
    Change([&](TSettings& s) { s.User = user; });
}

std::string TMQTTPort::Password() const {
    std::lock_guard lock(settingsLock_);
    return settings_.Password;
}

void TMQTTPort::SetPassword(const std::string& password) {
    Change([&](TSettings& s) { s.Password = password; });
}

bool TMQTTPort::SavePassword() const {
    std::lock_guard lock(settingsLock_);
    return settings_.SavePassword;
}

void TMQTTPort::SetSavePassword(bool save) {
    Change([&](TSettings& s) { s.SavePassword = save; });
}

bool TMQTTPort::Tls() const {
    std::lock_guard lock(settingsLock_);
    return settings_.Tls;
}

void TMQTTPort::SetTls(bool tls) {
    Change([&](TSettings& s) { s.Tls = tls; });
}

std::string TMQTTPort::CaFile() const {
    std::lock_guard lock(settingsLock_);
    return settings_.CaFile;
}

void TMQTTPort::SetCaFile(const std::string& file) {
    Change([&](TSettings& s) { s.CaFile = file; });
}

int TMQTTPort::KeepAlive() const {
    std::lock_guard lock(settingsLock_);
    return settings_.KeepAlive;
}

void TMQTTPort::SetKeepAlive(int seconds) {
    Change([&](TSettings& s) { s.KeepAlive = seconds; });
}

std::string TMQTTPort::InTopic() const {
    std::lock_guard lock(settingsLock_);
    return settings_.InTopic;
}

void TMQTTPort::SetInTopic(const std::string& topic) {
    Change([&](TSettings& s) { s.InTopic = topic; });
}

std::string TMQTTPort::OutTopic() const {
    std::lock_guard lock(settingsLock_);
    return settings_.OutTopic;
}

void TMQTTPort::SetOutTopic(const std::string& topic) {
    Change([&](TSettings& s) { s.OutTopic = topic; });
}

std::string TMQTTPort::StoredPassword() const {
    std::lock_guard lock(settingsLock_);
    // The password goes into the file only when the user chose to keep it; otherwise an empty
    // text.
    return settings_.SavePassword ? settings_.Password : std::string();
}

std::vector<TTopicMapping> TMQTTPort::Mappings() const {
    std::lock_guard lock(settingsLock_);
    return settings_.Mappings;
}

void TMQTTPort::SetMappings(std::vector<TTopicMapping> mappings) {
    Change([&](TSettings& s) { s.Mappings = std::move(mappings); });
}

// ---------------------------------------------------------------- the kind

void TMQTTPort::Describe(TSchemaOf<TMQTTPort>& s) {
    using P = TMQTTPort;
    // A broker's address is taken without blanks at either end.
    s.String("host", &P::Host, &P::SetHost)
        .Row(srTextPair, "uinterfacesheet.sintfbroker", 0)
        .Second("port")
        .Items({"uinterfacesheet.sintfip", "uinterfacesheet.sintfport"})
        .Trim();
    // No row of its own: the port is the second field of the host's pair.
    s.String("port", &P::Port, &P::SetPort);
    s.String("clientId", &P::ClientId, &P::SetClientId)
        .Row(srText, "uinterfacesheet.sintfclientid", 0);
    s.String("user", &P::User, &P::SetUser).Row(srText, "uinterfacesheet.sintfuser", 0);
    // Before the password in the file, so that reading knows it was meant to be kept; on the
    // page below it (order 2 after the password's 1).
    s.Bool("savePassword", &P::SavePassword, &P::SetSavePassword)
        .Row(srCheck, "", 0)
        .Items({"uinterfacesheet.sintfsavepassword"})
        .Order(2);
    // Its getter is StoredPassword and its setter SetPassword; HeldWhen tests the password in
    // memory whatever SavePassword says.
    s.String("password", &P::StoredPassword, &P::SetPassword)
        .Row(srPassword, "uinterfacesheet.sintfpassword", 0)
        .Items({"uinterfacesheet.sintfpasswordset"})
        .HeldWhen([](const P& port) { return !port.Password().empty(); })
        .Order(1);
    s.Bool("tls", &P::Tls, &P::SetTls)
        .Row(srCheck, "", 0)
        .Items({"uinterfacesheet.sintftls"})
        .Order(2);
    s.String("caFile", &P::CaFile, &P::SetCaFile)
        .Row(srText, "uinterfacesheet.sintfcafile", 0)
        .Order(2);
    s.Integer("keepAlive", &P::KeepAlive, &P::SetKeepAlive)
        .Limits(5, 65535)
        .Row(srInteger, "uinterfacesheet.sintfkeepalive", 0)
        .Order(2);
    s.String("inTopic", &P::InTopic, &P::SetInTopic)
        .Row(srText, "uinterfacesheet.sintfintopic", 0)
        .Order(2);
    s.String("outTopic", &P::OutTopic, &P::SetOutTopic)
        .Row(srText, "uinterfacesheet.sintfouttopic", 0)
        .Order(2);
    // Kept in the file as one line, with no row on the page.
    s.String("mappings", &P::MappingsLine, &P::SetMappingsLine);
}

std::string TMQTTPort::Summary(const TMQTTPort& port, const TTextLookup&) {
    return port.Host() + " /" + port.Port() + " | " + port.InTopic() + " |";
}
