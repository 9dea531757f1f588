#!/usr/bin/env bash
# tests/support/make_test_certificates.sh <folder>
# Mints a test certificate authority and a server certificate for localhost and 127.0.0.1,
# signed by it, into <folder>: ca.pem, server.pem and server.key. Only the tests trust the authority.
set -euo pipefail
(($# == 1)) || { echo "usage: $0 <folder>" >&2; exit 2; }
mkdir -p "$1"
cd "$1"
cat >openssl.cnf <<'CONFIG'
[req]
distinguished_name = name
prompt = no
[name]
CN = Tolvane Test
[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
authorityKeyIdentifier = keyid
CONFIG
new_key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
{
  openssl req -x509 -config openssl.cnf -extensions authority -days 3650 -subj '/CN=Tolvane Test CA' \
    "${new_key[@]}" -keyout ca.key -out ca.pem
  openssl req -new -config openssl.cnf -subj '/CN=localhost' "${new_key[@]}" -keyout server.key -out server.csr
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -set_serial 2 -days 3650 \
    -extfile openssl.cnf -extensions server -out server.pem
} >openssl.log 2>&1 || { cat openssl.log >&2; exit 1; }
rm -f ca.key server.csr openssl.cnf openssl.log
