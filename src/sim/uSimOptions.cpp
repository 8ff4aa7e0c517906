// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/uSimOptions.h"

#include "datapath/uCommand.h"

#include <cmath>

// Printed for --help; the defaults it names are those set in TSimOptions, TSimConfig and
// TSimSignal, and must be kept in step with them by hand.
const char* const SimHelpText =
    "Usage: quandor-sim [OPTIONS]\n"
    "A device that speaks the command protocol (#5F12.3; #7SText;) over UDP and a\n"
    "pseudo-terminal, for trying Quandor without hardware.\n"
    "\n"
    "  --signal CH:SHAPE[:PERIOD[:AMPL[:OFFSET]]]\n"
    "                      send a signal on channel CH; SHAPE is sine, ramp, noise,\n"
    "                      square or step; PERIOD in seconds (10), it moves between\n"
    "                      OFFSET-AMPL and OFFSET+AMPL (50, 50). Repeatable.\n"
    "  --string CH:TEXT[|TEXT...][:PERIOD]\n"
    "                      send the texts in turn on channel CH, one per PERIOD (2 s).\n"
    "                      Without --signal and --string the demo set is sent:\n"
    "                      channels 1..9 numbers, 10 and 11 texts.\n"
    "  --rate HZ           values per second on each channel (20)\n"
    "  --console TEXT      the text of the console line on channel 0 (quandor-sim)\n"
    "  --console-period S  seconds between console lines, 0 for none (1)\n"
    "  --answer-offset N   answer a command on channel n on channel n+N, 0 for none (100)\n"
    "  --seed N            seed of the noise (1)\n"
    "  --bind HOST:PORT    the UDP address to listen on (127.0.0.2:15005)\n"
    "  --peer HOST:PORT    the UDP address to send to (127.0.0.1:15005)\n"
    "  --tcp HOST:PORT     also listen for one TCP client at a time (a TCP port in\n"
    "                      client mode), e.g. --tcp 127.0.0.1:15006\n"
    "  --no-udp            no UDP\n"
    "  --pty               also speak over a pseudo-terminal; its path is printed\n"
    "  --link PATH         keep a symlink PATH to the pseudo-terminal (implies --pty)\n"
    "  --duration S        stop after S seconds (0: until Ctrl+C)\n"
    "  --format FORM       send as commands (the default), columns (\"12.5,3.1\"),\n"
    "                      namevalue (\"sine1:12.5,ramp2:3.1\") or json, one line a tick\n"
    "  --poll              send only when asked: any line or datagram that is no\n"
    "                      command is answered with the values of that moment\n"
    "  --mqtt HOST:PORT    also publish to a broker, and take polls and commands\n"
    "                      published on quandor/out\n"
    "  --topic T           the topic to publish on (quandor/in)\n"
    "  --quiet             do not print received commands\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "\n"
    "Quandor's new UDP port listens on 127.0.0.1:15005 and sends to 127.0.0.2:15005,\n"
    "which is where the simulator is by default. For a serial port, start with\n"
    "--link /tmp/quandor-sim and set the port's device to /tmp/quandor-sim. For a TCP\n"
    "port in client mode, start with --tcp 127.0.0.1:15006 and let the port connect there.\n"
    "Received commands are printed; Ctrl+C stops.\n";

namespace {

// what names the option in the error, as in "--rate needs a number: fast".
bool ReadNumber(const std::string& text, double& value, std::string& error, const char* what) {
    if (ParseNumberText(text, value)) return true;
    error = std::string(what) + " needs a number: " + text;
    return false;
}

// Parses "CH:TEXT[|TEXT...][:PERIOD]"; s is written in part even when false is returned.
bool ParseStringSpec(const std::string& spec, TSimString& s, std::string& error) {
    const std::size_t first = spec.find(':');
    double channel = 0;
    // The channel must be a whole number in 0..ChannelCount-1; "7.5:on" and "-1:on" fail here, as
    // does a spec with no colon.
    if (first == std::string::npos || !ParseNumberText(spec.substr(0, first), channel) ||
        channel != std::floor(channel) || channel < 0 || channel >= ChannelCount) {
        error = "expected CH:TEXT[|TEXT...][:PERIOD] with CH 0..999: " + spec;
        return false;
    }
    s.Channel = int(channel);
    std::string texts = spec.substr(first + 1);
    // The last colon splits off a period only when what follows parses as a number: "7:on|off:3"
    // gives period 3, while in "7:a:b" the colon stays part of the text "a:b".
    const std::size_t last = texts.rfind(':');
    double period = 0;
    if (last != std::string::npos && ParseNumberText(texts.substr(last + 1), period)) {
        // Written as a negated comparison so that NaN fails as well as 0 and negative periods.
        if (!(period > 0)) {
            error = "the period must be above 0 seconds: " + spec;
            return false;
        }
        s.Period = period;
        texts.resize(last);
    }
    // Splits on '|'; when no bar is left, bar - start is huge and substr takes the rest. Empty
    // pieces are kept: "7:a||b" gives "a", "", "b", and "7:" gives one empty text.
    s.Texts.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = texts.find('|', start);
        s.Texts.push_back(texts.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // Checked after splitting, so the error names the offending text itself.
    for (const std::string& text : s.Texts)
        if (!IsSendableStringPayload(text)) {
            error = "a text may hold neither '#' nor ';': " + text;
            return false;
        }
    return true;
}

} // namespace

// Options are read left to right and a later one overwrites an earlier; the first failure returns
// at once with error set.
bool ParseSimArgs(const std::vector<std::string>& args, TSimOptions& o, std::string& error) {
    bool ownSignals = false;
    // Emptied first so that --signal and --string replace the defaults instead of adding to them.
    o.Device.Signals.clear();
    o.Device.Strings.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and advances i past it, so the loop does
        // not read that value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        double number = 0;
        if (arg == "--help" || arg == "-h") {
            o.Help = true;
        } else if (arg == "--version") {
            o.Version = true;
        } else if (arg == "--signal") {
            TSimSignal signal;
            if (!value(v) || !ParseSignalSpec(v, signal, error)) return false;
            o.Device.Signals.push_back(signal);
            // Any --signal or --string drops the whole demo set: a single --string sends that text
            // and no demo signals.
            ownSignals = true;
        } else if (arg == "--string") {
            TSimString s;
            if (!value(v) || !ParseStringSpec(v, s, error)) return false;
            o.Device.Strings.push_back(s);
            ownSignals = true;
        } else if (arg == "--rate") {
            if (!value(v) || !ReadNumber(v, number, error, "--rate")) return false;
            // The negated form also rejects NaN.
            if (!(number > 0 && number <= 100000)) {
                error = "--rate must lie in (0, 100000]";
                return false;
            }
            o.Device.Rate = number;
        } else if (arg == "--console") {
            if (!value(v)) return false;
            if (!IsSendableStringPayload(v)) {
                error = "the console text may hold neither '#' nor ';'";
                return false;
            }
            o.Device.ConsoleText = v;
        } else if (arg == "--console-period") {
            if (!value(v) || !ReadNumber(v, number, error, "--console-period")) return false;
            if (number < 0) {
                error = "--console-period must not be negative";
                return false;
            }
            o.Device.ConsolePeriod = number;
        } else if (arg == "--answer-offset") {
            if (!value(v) || !ReadNumber(v, number, error, "--answer-offset")) return false;
            // Must be whole and below ChannelCount in size; a negative offset is accepted.
            if (number != std::floor(number) || std::fabs(number) >= ChannelCount) {
                error = "--answer-offset must be a whole number in -999..999";
                return false;
            }
            o.Device.AnswerOffset = int(number);
        } else if (arg == "--seed") {
            if (!value(v) || !ReadNumber(v, number, error, "--seed")) return false;
            // The sign and any fraction are dropped: "-7.9" gives seed 7; TSimNoise turns a seed
            // of 0 into 1.
            o.Device.Seed = std::uint64_t(std::fabs(number));
        } else if (arg == "--bind" || arg == "--peer") {
            if (!value(v)) return false;
            // The same branch serves both options; the references pick which pair of fields
            // SplitHostPort fills.
            std::string& host = arg == "--bind" ? o.BindHost : o.PeerHost;
            std::string& port = arg == "--bind" ? o.BindPort : o.PeerPort;
            if (!SplitHostPort(v, host, port)) {
                error = arg + " expects HOST:PORT: " + v;
                return false;
            }
        } else if (arg == "--tcp") {
            if (!value(v)) return false;
            if (!SplitHostPort(v, o.TcpHost, o.TcpPort)) {
                error = "--tcp expects HOST:PORT: " + v;
                return false;
            }
        } else if (arg == "--no-udp") {
            o.Udp = false;
        } else if (arg == "--pty") {
            o.Pty = true;
        } else if (arg == "--link") {
            // Giving a link path turns on the pseudo-terminal too.
            if (!value(o.PtyLink)) return false;
            o.Pty = true;
        } else if (arg == "--duration") {
            if (!value(v) || !ReadNumber(v, number, error, "--duration")) return false;
            if (number < 0) {
                error = "--duration must not be negative";
                return false;
            }
            o.Duration = number;
        } else if (arg == "--format") {
            if (!value(v)) return false;
            // The position in this list becomes the TInputFormat value, so its order must be that
            // of the enum. This i is a separate counter and leaves the argument index untouched.
            const std::vector<std::string> forms{"commands", "columns", "namevalue", "json"};
            std::size_t i = 0;
            while (i < forms.size() && forms[i] != v)
                ++i;
            if (i == forms.size()) {
                error = "--format expects commands, columns, namevalue or json: " + v;
                return false;
            }
            o.Device.Format = TInputFormat(int(i));
        } else if (arg == "--poll") {
            o.Device.PollOnly = true;
        } else if (arg == "--mqtt") {
            if (!value(v)) return false;
            if (!SplitHostPort(v, o.MqttHost, o.MqttPort)) {
                error = "--mqtt expects HOST:PORT: " + v;
                return false;
            }
        } else if (arg == "--topic") {
            if (!value(o.MqttTopic)) return false;
        } else if (arg == "--quiet" || arg == "-q") {
            o.Quiet = true;
        } else {
            error = "unknown option: " + arg + " (see --help)";
            return false;
        }
    }
    // The demo set is filled in after all options are read, so the rate, seed and format given
    // still apply to it.
    if (!ownSignals) {
        const TSimConfig demo = DemoConfig();
        o.Device.Signals = demo.Signals;
        o.Device.Strings = demo.Strings;
    }
    // At least one way out must remain; --link counts through the Pty flag it sets.
    if (!o.Udp && !o.Pty && o.TcpPort.empty() && o.MqttPort.empty()) {
        error = "with --no-udp the simulator needs --tcp, --pty, --link or --mqtt";
        return false;
    }
    return true;
}
