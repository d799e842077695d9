#!/usr/bin/env python3
# A stand-in for `layouthost serve` in the seat tests: answers every command, keeps a list of open
# documents, asks "Save changes?" at the first save, shows the login dialog's user name as `set` item 10
# leaves it and says which item a `press` closed it with (OK with the password "wrong" is refused with
# a message instead), writes each command to ROOT/commands.log, and dies by SIGKILL on the command "crash".
import json, os, signal, sys

args = sys.argv[1:]
root = args[args.index("--root") + 1]
machine = args[args.index("--machine") + 1]
docs = ["City-pg2.lyd", "City-pg3.lyd"]
asked = False
password = ""
login_open = False


def documents():
    return {"front": docs[0] if docs else None, "open": [{"name": d} for d in docs]}


def answer(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


answer({"id": None, "protocol": "folio-serve/1", "waiting": "command", "documents": documents(),
        "transcript": ["machine " + machine]})
with open(os.path.join(root, "commands.log"), "a") as log:
    for line in sys.stdin:
        command = json.loads(line)
        log.write(line)
        log.flush()
        cmd = command.get("cmd")
        reply = {"id": command.get("id"), "ok": True, "waiting": "dialog" if login_open else "command"}
        if cmd == "crash":
            os.kill(os.getpid(), signal.SIGKILL)
        if cmd == "save" and not asked:
            asked = True
            reply.update(waiting="message", message={"title": "Save", "text": "Save changes?", "buttons": ["Yes", "No"]})
        elif cmd == "set" and command.get("item") == 10:
            login_open = True
            reply["waiting"] = "dialog"
            reply["dialogs"] = [{"id": 30000, "name": "login", "items": [
                {"id": 10, "name": "login.user", "text": command.get("text")},
                {"id": 20, "name": "login.password", "text": ""}]}]
        elif cmd == "set" and command.get("item") == 20:
            password = command.get("text")
        elif cmd == "press" and command.get("item") == 1 and password == "wrong":
            reply.update(waiting="message", message={"title": "Invalid LogIn", "text": "Either UserID or Password is "
                                                     "Not Correct.", "buttons": ["OK"]})
        elif cmd == "press":
            login_open = False
            reply.update(waiting="command", dialogs=[], closed=[{"id": 30000, "name": "login", "result": command.get("item")}])
        elif cmd == "answer":
            reply["message"] = None
        elif cmd == "front" and command.get("name") in docs:
            docs.remove(command["name"])
            docs.insert(0, command["name"])
            reply["documents"] = documents()
        elif cmd == "close" and docs:
            docs.pop(0)
            reply["documents"] = documents()
        answer(reply)
