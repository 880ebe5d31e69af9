#!/usr/bin/python3
"""The demo host's file server: report files, photo uploads and the update folders over FTP.

Serves ROOT on 127.0.0.1 with the accounts of the site profile:
  [ftp]    report_user   reads everything (report files live in report_folder)
           upload_user   reads everything, writes only in upload_folder
  [update] user / user_<CAID>  read their update folders
Prints "PORT <n>" once it listens and ends by itself when the process that started it ends.

usage: /usr/bin/python3 sim/ftp/ftp_server.py --site sim/data/site.ini --root DIR
                        [--seed sim/data/ftp] [--port N] [--verbose]
--port 0 picks a free port; without --port the server takes [update] port of the profile.
"""
import argparse
import configparser
import logging
import os
import shutil
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def read_site(path):
    site = configparser.ConfigParser(interpolation=None, comment_prefixes=(';', '#'))
    site.optionxform = str  # keys keep their case (user_QAL)
    with open(path, encoding='cp1252') as handle:
        site.read_file(handle)
    return site


def local_folder(root, folder):
    return os.path.join(root, folder.strip('/'))


def build_authorizer(site, root):
    authorizer = DummyAuthorizer()
    ftp = site['ftp']
    for folder in (ftp['report_folder'], ftp['upload_folder']):
        os.makedirs(local_folder(root, folder), exist_ok=True)
    authorizer.add_user(ftp['report_user'], ftp['report_password'], root, perm='elr')
    authorizer.add_user(ftp['upload_user'], ftp['upload_password'], root, perm='elr')
    authorizer.override_perm(ftp['upload_user'], local_folder(root, ftp['upload_folder']),
                             perm='elradfmw', recursive=True)
    update = site['update']
    for key in update:
        if key != 'user' and not key.startswith('user_'):
            continue
        suffix = key[len('user'):]
        os.makedirs(local_folder(root, update['folder' + suffix]), exist_ok=True)
        authorizer.add_user(update[key], update['password' + suffix], root, perm='elr')
    return authorizer


def watch_parent():
    parent = os.getppid()
    while True:
        time.sleep(0.5)
        if os.getppid() != parent:
            os._exit(0)


def main():
    parser = argparse.ArgumentParser(description='demo FTP server')
    parser.add_argument('--site', required=True)
    parser.add_argument('--root', required=True)
    parser.add_argument('--seed')
    parser.add_argument('--port', type=int)
    parser.add_argument('--verbose', action='store_true')
    args = parser.parse_args()

    logging.basicConfig(level=logging.INFO if args.verbose else logging.WARNING,
                        stream=sys.stderr)
    os.makedirs(args.root, exist_ok=True)
    if args.seed:
        shutil.copytree(args.seed, args.root, dirs_exist_ok=True)
    site = read_site(args.site)
    port = args.port if args.port is not None else int(site['update']['port'])
    handler = FTPHandler
    handler.authorizer = build_authorizer(site, os.path.abspath(args.root))
    handler.banner = 'TAGO demo file server'
    server = FTPServer(('127.0.0.1', port), handler)
    print('PORT %d' % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=watch_parent, daemon=True).start()
    server.serve_forever()


if __name__ == '__main__':
    main()
