"""An SMTP server on the loopback interface for the host's tests, built on aiosmtpd.

It listens on a free port, prints "ready PORT" once it accepts connections, and writes each
message it accepts into FOLDER/N/ (N counting from 0): mail_from, rcpt_tos (one address a line),
data (the bytes as received, dot-stuffing undone), user (who authenticated, if anyone), tls
("yes" when the message came over TLS) and at (when it was accepted, in seconds since 1970).
It runs until it is terminated.

With --answer COMMAND=REPLY (COMMAND one of MAIL, RCPT, DATA) the server gives that reply to
every such command instead of its own, and keeps nothing for a message refused so. With
--stall-after-data it keeps each message but never replies to the end of its DATA. Every AUTH
it is sent is a line of FOLDER/auth: "tls" when it came over TLS, else "clear". Every MAIL
command's parameters (BODY=8BITMIME, ...) are kept in N/mail_options. Every MAIL command, answered
or refused, is a line of FOLDER/mail: the tries a client made.

With --hold, each message's DATA waits before it is accepted: the server makes FOLDER/holding/N
and waits until FOLDER/release exists. A client that has gone by then (it was ended while it
waited) leaves nothing: the message is as if it had never been sent.
"""

import argparse
import asyncio
import logging
import os
import ssl
import subprocess
import time
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Sink:
    def __init__(self, folder, refused, hold, answers, stall, tries):
        self.folder = folder
        self.tries = tries
        self.refused = set(refused)
        self.hold = hold
        self.answers = answers
        self.stall = stall

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        with open(self.tries, "a") as tries:
            tries.write(address + "\n")
        if "MAIL" in self.answers:
            return self.answers["MAIL"]
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "RCPT" in self.answers:
            return self.answers["RCPT"]
        if address in self.refused:
            return "550 5.1.1 No such recipient here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if "DATA" in self.answers:
            return self.answers["DATA"]
        if self.hold:
            holding = os.path.join(self.hold, "holding")
            os.makedirs(holding, exist_ok=True)
            open(os.path.join(holding, str(len(os.listdir(holding)))), "w").close()
            release = os.path.join(self.hold, "release")
            while not os.path.exists(release):
                await asyncio.sleep(0.02)
            if server.transport is None or server.transport.is_closing():
                return "451 4.3.0 The client went away"
        # Written before the reply, so a client that saw 250 finds the message complete.
        message = os.path.join(self.folder, str(len(os.listdir(self.folder))))
        os.mkdir(message)
        files = {
            "mail_from": envelope.mail_from.encode(),
            "rcpt_tos": "".join(a + "\n" for a in envelope.rcpt_tos).encode(),
            "data": envelope.original_content,
            "user": session.auth_data or b"",
            "tls": b"yes" if server.transport.get_extra_info("ssl_object") else b"no",
            "at": repr(time.time()).encode(),
            "mail_options": " ".join(envelope.mail_options).encode(),
        }
        for name, content in files.items():
            with open(os.path.join(message, name), "wb") as f:
                f.write(content)
        if self.stall:
            await asyncio.Event().wait()
        return "250 OK"


def authenticator_for(folder, user, secret):
    def authenticate(server, session, envelope, mechanism, auth_data):
        over_tls = server.transport.get_extra_info("ssl_object") is not None
        with open(os.path.join(folder, "auth"), "a") as log:
            log.write("tls\n" if over_tls else "clear\n")
        accepted = (
            isinstance(auth_data, LoginPassword)
            and auth_data.login == user.encode()
            and auth_data.password == secret.encode()
        )
        # Not handled: aiosmtpd then answers a refusal itself, with 535.
        return AuthResult(success=accepted, handled=False,
                          auth_data=auth_data.login if accepted else None)

    return authenticate


def tls_context(folder):
    """A context with a fresh self-signed certificate for 127.0.0.1, left in FOLDER/cert.pem for
    the client to trust."""
    certificate = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(certificate, key)
    return context


async def serve(arguments):
    received = os.path.join(arguments.folder, "received")
    os.mkdir(received)
    answers = dict(answer.split("=", 1) for answer in arguments.answer)
    sink = Sink(received, arguments.refuse, arguments.folder if arguments.hold else None, answers,
                arguments.stall_after_data, os.path.join(arguments.folder, "mail"))
    options = {"hostname": "deferro-sink", "auth_require_tls": False}
    if arguments.user is not None:
        options["authenticator"] = authenticator_for(arguments.folder, arguments.user,
                                                     arguments.secret)
        options["auth_required"] = True
    context = tls_context(arguments.folder) if arguments.tls != "none" else None
    if arguments.tls == "starttls":
        options["tls_context"] = context

    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(sink, loop=loop, **options), "127.0.0.1", 0,
        ssl=context if arguments.tls == "implicit" else None)
    print("ready", server.sockets[0].getsockname()[1], flush=True)
    await asyncio.Event().wait()


def main():
    # The tests judge the server by what it accepts; its own warnings about AUTH without TLS and
    # its reports of handshakes a test made fail on purpose are noise in their output.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.filterwarnings("ignore", "Requiring AUTH while not requiring TLS")
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user")
    parser.add_argument("--secret")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--hold", action="store_true")
    parser.add_argument("--answer", action="append", default=[])
    parser.add_argument("--stall-after-data", action="store_true")
    parser.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
